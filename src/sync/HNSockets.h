#pragma once

#include "UniqueFd.h"

#include <cstdint>

// Sockets bound to `port` on every IPv4 interface (0: the system chooses). A failing step is
// reported on standard error under its name ("bind: Address already in use") and answers an invalid
// descriptor.
UniqueFd openTcpListener(uint16_t port);
UniqueFd openUdpSocket(uint16_t port);
// The local port of a bound socket.
uint16_t boundPort(int socket);
