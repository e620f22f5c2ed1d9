#include "CUID.h"

#include "AtomicFile.h"
#include "LegacyTime.h"
#include "Log.h"
#include "XdgFolder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {
// Sequence numbers are handed out in blocks, each for one second of the time field. A second has
// 16 blocks; the processes of one user take them in turn through a shared reservation file, so two
// processes never share a range, and a process that needs more than a second holds runs the time
// field ahead rather than reuse a number.
constexpr uint32_t kBlockSize = 4096;
constexpr uint32_t kBlocksPerSecond = 65536 / kBlockSize;

struct Reservation {
    uint32_t time = 0;
    uint32_t block = 0;
};

// Process-wide generator state. Records are made on the main thread only, so nothing is locked.
struct GeneratorState {
    std::mt19937 twister; // default-seeded with 5489, as the reference generator
    bool seeded = false;
    Reservation held;           // the block in use
    uint32_t used = kBlockSize; // sequence numbers taken from it
    Reservation lastLocal;      // the last block taken without the shared file
    bool warned = false;
    std::optional<uint16_t> machineID;
    EthernetAddress::Source addressSource;
    // The clock's last whole second and its local time, as seconds since 1904.
    double clockSecond = -1e300;
    uint32_t localSecond = 0;
};

GeneratorState& state() {
    static GeneratorState s;
    return s;
}

// A forked child takes blocks of its own instead of finishing its parent's.
const int kForkReset = ::pthread_atfork(nullptr, nullptr, [] { state().used = kBlockSize; });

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
}

// The block after `last` that is not behind `now`.
Reservation nextBlock(Reservation last, uint32_t now) {
    if (now > last.time) return {now, 0};
    if (last.block + 1 < kBlocksPerSecond) return {last.time, last.block + 1};
    return {last.time + 1, 0};
}

std::string reservationPath() {
    return XdgFolder::path("XDG_STATE_HOME", ".local/state") + "/Fenmark/uid-blocks";
}

bool lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Takes the next block from the shared file, under its lock; nothing when the file cannot be used.
std::optional<Reservation> reserveShared(uint32_t now) {
    std::string path = reservationPath();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT) {
        try {
            AtomicFile::makePrivateDirectory(std::filesystem::path(path).parent_path().string());
        } catch (const std::system_error&) {
            return std::nullopt;
        }
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    }
    if (fd < 0) return std::nullopt;
    std::optional<Reservation> taken;
    Reservation last;
    if (lockExclusively(fd) && ::pread(fd, &last, sizeof last, 0) >= 0) {
        Reservation next = nextBlock(last, now);
        if (::pwrite(fd, &next, sizeof next, 0) == sizeof next) taken = next;
    }
    ::close(fd);
    return taken;
}

// Without the shared file nothing sets this process's numbers apart from another's (forked children
// start from the same chain): the block, and the first number in it, are drawn from the system's
// random source, only ever ahead in the chain, so that the process never meets its own numbers.
void takeLocalBlock(GeneratorState& s, uint32_t now) {
    std::random_device random;
    Reservation next = nextBlock(s.lastLocal, now);
    next.block += random() % (kBlocksPerSecond - next.block);
    s.lastLocal = next;
    s.held = next;
    s.used = random() % kBlockSize;
}

void reserveBlock(GeneratorState& s, uint32_t now) {
    std::optional<Reservation> shared = reserveShared(now);
    if (!shared) {
        if (!s.warned)
            logWarning("Record identifiers are not coordinated with other processes: " + reservationPath() +
                       " cannot be used.");
        s.warned = true;
        takeLocalBlock(s, now);
        return;
    }
    // The local chain also follows the shared blocks, so that falling back never steps behind them.
    s.lastLocal = *shared;
    s.held = s.lastLocal;
    s.used = 0;
}

// Converting to local time reads the time zone, and an import makes thousands of records a second.
uint32_t currentDateTime(GeneratorState& s) {
    Date now = Date::now();
    double second = std::floor(now.timeIntervalSinceReferenceDate());
    if (second != s.clockSecond) {
        s.clockSecond = second;
        int64_t local = LegacyTime::localSecondsSince1904(now);
        s.localSecond = static_cast<uint32_t>(std::clamp<int64_t>(local, 0, UINT32_MAX));
    }
    return s.localSecond;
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
    uint32_t now = currentDateTime(s);
    if (s.used == kBlockSize || now > s.held.time) reserveBlock(s, now);
    writeBigEndian(&destination[0], *s.machineID, 2);
    writeBigEndian(&destination[2], s.held.block * kBlockSize + s.used++, 2);
    writeBigEndian(&destination[4], s.held.time, 4);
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
