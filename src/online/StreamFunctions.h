#pragma once

#include "MacSmallStream.h"

#include <cstdint>
#include <memory>
#include <vector>

// A new, empty growable stream; null when out of memory.
std::unique_ptr<MacSmallStream> CreateTempSmallStream();
// Every byte of the stream; its position is kept.
std::vector<uint8_t> StreamContentsAsData(Stream& stream);
