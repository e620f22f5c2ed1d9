#pragma once

// The names by which the handheld conduit, a separate process, and the application tell each other
// that a conduit sync starts or stops, on the session bus.
namespace ConduitNames {
// The two notifications are D-Bus signals on this path and interface; their one argument is the
// conduit's identifier.
inline constexpr char kConduitSignalPath[] = "/com/quorvane/fenmark/conduit";
inline constexpr char kConduitSignalInterface[] = "com.quorvane.fenmark.conduit";
inline constexpr char kConduitStarting[] = "conduit_starting";
inline constexpr char kConduitStopping[] = "conduit_stopping";
inline constexpr char kConduitIdentifier[] = "com.quorvane.fenmark.conduit";

// While it runs the conduit owns this name and answers `ping` with a boolean.
inline constexpr char kConduitMessagingName[] = "com.quorvane.conduit_messaging";
inline constexpr char kConduitMessagingPath[] = "/com/quorvane/conduit_messaging";
inline constexpr char kConduitMessagingInterface[] = "com.quorvane.conduit_messaging";
inline constexpr char kPing[] = "ping";
} // namespace ConduitNames
