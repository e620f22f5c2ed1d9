#include "CUID.h"

#include "LegacyTime.h"

#include <algorithm>
#include <random>
#include <unistd.h>

namespace {
// Process-wide generator state. Records are made on the main thread only, so nothing is locked.
struct GeneratorState {
    std::mt19937 twister; // default-seeded with 5489, as the reference generator
    bool seeded = false;
    uint16_t sequence = 0;
    std::optional<uint16_t> machineID;
    EthernetAddress::Source addressSource;
};

GeneratorState& state() {
    static GeneratorState s;
    return s;
}

constexpr std::array<uint16_t, 256> makeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = static_cast<uint16_t>(crc);
    }
    return table;
}
constexpr std::array<uint16_t, 256> kCrcTable = makeCrcTable();

constexpr uint16_t kMachineCrcSeed = 0x0DE5;

// The tick count alone repeats between starts soon after boot; the process id tells them apart.
uint32_t startSeed() {
    return LegacyTime::tickCount() ^ (static_cast<uint32_t>(getpid()) * 2654435761u);
}

void seedOnce(GeneratorState& s) {
    if (s.seeded) return;
    RandomNumberInit(startSeed());
    s.seeded = true;
    s.sequence = static_cast<uint16_t>(RandomNumber() % 65535);
}

void writeBigEndian(uint8_t* destination, uint32_t value, int byteCount) {
    for (int i = byteCount - 1; i >= 0; --i, value >>= 8)
        destination[i] = static_cast<uint8_t>(value);
}
} // namespace

void UID_Create(CUID& destination) {
    GeneratorState& s = state();
    seedOnce(s);
    if (!s.machineID) s.machineID = GetMachineSpecificCrc();
    writeBigEndian(&destination[0], *s.machineID, 2);
    writeBigEndian(&destination[2], ++s.sequence, 2);
    writeBigEndian(&destination[4], LegacyTime::currentDateTime(), 4);
}

std::vector<uint8_t> UID_CreateAsData() {
    CUID uid;
    UID_Create(uid);
    return UID_ToData(uid);
}

std::vector<uint8_t> UID_ForWellKnownNumber(uint16_t number) {
    if (number == 0) return UID_CreateAsData();
    CUID uid{};
    writeBigEndian(&uid[6], number, 2);
    return UID_ToData(uid);
}

std::vector<uint8_t> UID_ToData(const uint8_t* uid) {
    return std::vector<uint8_t>(uid, uid + 8);
}

std::vector<uint8_t> UID_ToData(const CUID& uid) {
    return UID_ToData(uid.data());
}

void UID_CopyFromData(CUID& destination, const std::optional<std::vector<uint8_t>>& data) {
    if (data && data->size() >= destination.size())
        UID_Copy(destination.data(), data->data());
    else
        UID_SetToNil(destination);
}

void UID_Copy(uint8_t* destination, const uint8_t* source) {
    std::copy_n(source, 8, destination);
}

void UID_Copy(CUID& destination, const CUID& source) {
    destination = source;
}

void UID_SetToNil(CUID& uid) {
    uid.fill(0);
}

bool UID_IsNil(const CUID& uid) {
    return UID_Equal(uid, CUID{});
}

bool UID_IsWellKnown(const CUID& uid) {
    return std::all_of(uid.begin(), uid.begin() + 6, [](uint8_t b) { return b == 0; });
}

bool UID_Equal(const CUID& a, const CUID& b) {
    return a == b;
}

uint16_t GetMachineSpecificCrc() {
    const EthernetAddress::Source& source = state().addressSource;
    std::optional<EthernetAddress::Bytes> address = source ? source() : EthernetAddress::first();
    if (!address) return static_cast<uint16_t>(RandomNumber());
    return Crc16CalcBlock(address->data(), static_cast<uint16_t>(address->size()), kMachineCrcSeed);
}

uint16_t Crc16CalcBlock(const uint8_t* bytes, uint16_t length, uint16_t seed) {
    uint16_t crc = seed;
    for (uint16_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

void RandomNumberInit(uint32_t seed) {
    state().twister.seed(seed);
}

uint32_t RandomNumber() {
    return static_cast<uint32_t>(state().twister());
}

void UID_SetMachineAddressSource(EthernetAddress::Source source) {
    state().addressSource = std::move(source);
    state().machineID.reset();
}
