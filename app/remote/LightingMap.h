#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "app/remote/LightingRequest.h"

namespace keylume {

// The lighting as a D-Bus dictionary: "effect", "brightness", "speed",
// "direction", "loader", "side_mode", "side_level", all int32.
QVariantMap LightingToMap(const LightingState& state);
LightingState LightingFromMap(const QVariantMap& map);

// The options dictionary of SetEffect ("brightness", "speed", "direction",
// "loader") and SetSideLight ("level") read into a request. Empty with
// `error` set when a key is unknown or a value is not an integer.
std::optional<EffectRequest> EffectRequestFromMap(int effect, const QVariantMap& options,
                                                  QString* error);
std::optional<SideRequest> SideRequestFromMap(int mode, const QVariantMap& options, QString* error);
QVariantMap EffectRequestToMap(const EffectRequest& request);
QVariantMap SideRequestToMap(const SideRequest& request);

}  // namespace keylume
