#pragma once

#include "PVApplication.h"

// A test's application serves Wi-Fi syncs on ports the system chooses, unpublished: the protocol's own
// ports belong to the tests that need them.
inline constexpr PVApplication::SyncPorts kTestSyncPorts{0, 0, false};
