#pragma once

namespace keylume {

// The session-bus address of a running utility. The interface name carries
// its version; an incompatible change gets a new one.
inline constexpr char kDbusServiceName[] = "org.keylume.Keylume";
inline constexpr char kDbusObjectPath[] = "/org/keylume/Keylume";
inline constexpr char kDbusInterface[] = "org.keylume.Keylume1";
inline constexpr char kDbusInvalidArgsError[] = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr char kDbusFailedError[] = "org.freedesktop.DBus.Error.Failed";
inline constexpr char kDbusNotConnectedError[] = "org.keylume.Keylume1.Error.NotConnected";

}  // namespace keylume
