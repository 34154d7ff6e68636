/*
 * Converts between the D-Bus form of lighting, a string-keyed QVariantMap, and the LightingState
 * and request structs. Incoming option maps go through ReadOptions, which accepts only the listed
 * keys. Each value must be an integer type that fits in 32 bits, possibly wrapped in a D-Bus
 * variant; the first bad entry stops parsing with a message. Outgoing maps use the same key names
 * that LightingFromMap and the request parsers read, and request maps hold only the options that
 * were given.
 */
#include "app/remote/LightingMap.h"

#include <QDBusVariant>
#include <initializer_list>
#include <utility>

namespace keylume {
namespace {

// A value of an options dictionary as an int; D-Bus clients send any integer
// type, possibly wrapped in a variant.
std::optional<int> IntegerValue(QVariant value) {
    // The value is unwrapped once only, so a variant nested inside another is not an integer type
    // and is refused.
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // Doubles, booleans and strings fall to the default case and are refused, even when they hold
    // a whole number.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar: {
            bool ok = false;
            const qlonglong number = value.toLongLong(&ok);
            // The range is checked in 64 bits before narrowing, so an unsigned 4294967295 is
            // refused rather than becoming -1.
            if (!ok || number < INT32_MIN || number > INT32_MAX) return std::nullopt;
            return static_cast<int>(number);
        }
        default:
            return std::nullopt;
    }
}

using Field = std::pair<const char*, std::optional<int>*>;

bool ReadOptions(const QVariantMap& options, std::initializer_list<Field> fields, QString* error) {
    for (auto it = options.begin(); it != options.end(); ++it) {
        std::optional<int>* target = nullptr;
        for (const Field& field : fields) {
            // A key matching none of the fields leaves target null and fails below; there is no
            // break, so the last match wins.
            if (it.key() == QLatin1String(field.first)) target = field.second;
        }
        if (!target) {
            if (error) *error = QStringLiteral("unknown option \"%1\"").arg(it.key());
            return false;
        }
        *target = IntegerValue(it.value());
        // A key that is present with a non-integer value fails; absent keys leave their fields
        // empty.
        if (!*target) {
            if (error) *error = QStringLiteral("option \"%1\" must be an integer").arg(it.key());
            return false;
        }
    }
    return true;
}

void Put(QVariantMap& map, const char* key, const std::optional<int>& value) {
    // Options that were not given stay out of the map, so the service receives the same set of
    // keys.
    if (value) map.insert(QLatin1String(key), *value);
}

}  // namespace

QVariantMap LightingToMap(const LightingState& state) {
    // The uint8_t settings are widened to int, so every value travels as an int32.
    return {
        {QStringLiteral("effect"), state.effect},
        {QStringLiteral("brightness"), int(state.effectSettings.brightness)},
        {QStringLiteral("speed"), int(state.effectSettings.speed)},
        {QStringLiteral("direction"), int(state.effectSettings.direction)},
        {QStringLiteral("loader"), int(state.effectSettings.selection)},
        {QStringLiteral("side_mode"), state.sideMode},
        {QStringLiteral("side_level"), state.sideLevel},
    };
}

LightingState LightingFromMap(const QVariantMap& map) {
    auto get = [&map](const char* key) {
        // A missing or non-integer entry reads as 0 rather than failing; a map without side_level
        // gives sideLevel 0.
        return IntegerValue(map.value(QLatin1String(key))).value_or(0);
    };
    LightingState state;
    state.effect = get("effect");
    // Values outside 0 to 255 wrap in the cast, so 300 becomes 44.
    state.effectSettings.brightness = static_cast<uint8_t>(get("brightness"));
    state.effectSettings.speed = static_cast<uint8_t>(get("speed"));
    state.effectSettings.direction = static_cast<uint8_t>(get("direction"));
    state.effectSettings.selection = static_cast<uint8_t>(get("loader"));
    state.sideMode = get("side_mode");
    state.sideLevel = get("side_level");
    return state;
}

std::optional<EffectRequest> EffectRequestFromMap(int effect, const QVariantMap& options,
                                                  QString* error) {
    EffectRequest request;
    request.effect = effect;
    // These keys match the ones EffectRequestToMap and LightingToMap write, so a request survives
    // a round trip over the bus.
    if (!ReadOptions(options,
                     {{"brightness", &request.brightness},
                      {"speed", &request.speed},
                      {"direction", &request.direction},
                      {"loader", &request.loader}},
                     error))
        return std::nullopt;
    return request;
}

std::optional<SideRequest> SideRequestFromMap(int mode, const QVariantMap& options,
                                              QString* error) {
    SideRequest request;
    request.mode = mode;
    if (!ReadOptions(options, {{"level", &request.level}}, error)) return std::nullopt;
    return request;
}

QVariantMap EffectRequestToMap(const EffectRequest& request) {
    QVariantMap map;
    Put(map, "brightness", request.brightness);
    Put(map, "speed", request.speed);
    Put(map, "direction", request.direction);
    Put(map, "loader", request.loader);
    return map;
}

QVariantMap SideRequestToMap(const SideRequest& request) {
    QVariantMap map;
    Put(map, "level", request.level);
    return map;
}

}  // namespace keylume
