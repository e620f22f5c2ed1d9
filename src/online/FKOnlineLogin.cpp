/*
 * Packs an online login into a fixed-layout record and reads it back, encrypted when there is a
 * password context. Login, password and client UID sit at fixed offsets as zero-terminated texts,
 * with a short random pad between the last two. The pad is drawn when a login is first built and
 * kept when one is read back. The random source is shared by all threads behind one lock.
 */
#include "FKOnlineLogin.h"

#include "FKBlowfishContext.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>

namespace {
// Stored records depend on these offsets. The login and password slots are 33 bytes each, and the
// pad fills the 7 bytes from 66 to 72.
constexpr size_t kLoginOffset = 0;
constexpr size_t kPasswordOffset = 33;
constexpr size_t kPadOffset = 66;
constexpr size_t kClientUIDOffset = 73;

std::mutex& sourceLock() {
    static std::mutex lock;
    return lock;
}

FKOnlineLogin::RandomSource& randomSource() {
    static FKOnlineLogin::RandomSource source;
    return source;
}

// The generator is shared and not thread-safe by itself; freshPad calls this with the lock held.
uint32_t systemDraw() {
    static std::mt19937 generator{std::random_device{}()};
    return generator();
}

FKOnlineLogin::Pad freshPad() {
    std::lock_guard lock(sourceLock());
    FKOnlineLogin::Pad pad{};
    for (uint8_t& byte : pad)
        byte = static_cast<uint8_t>((randomSource() ? randomSource()() : systemDraw()) & 0xFF);
    return pad;
}

// At most kTextLength bytes, never ending inside a UTF-8 sequence.
size_t storedLength(const std::string& text) {
    size_t length = std::min(text.size(), FKOnlineLogin::kTextLength);
    if (length == text.size()) return length;
    // Steps back while the first byte left out is a continuation byte. If the cut falls inside C3
    // A9, that byte is A9, so C3 is dropped too.
    while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

void writeText(FKOnlineLogin::Data& record, size_t offset, const std::string& text) {
    // Writes no terminator; it relies on the record having been filled with zeros.
    std::memcpy(record.data() + offset, text.data(), storedLength(text));
}

std::string readText(const FKOnlineLogin::Data& record, size_t offset) {
    const char* start = reinterpret_cast<const char*>(record.data() + offset);
    // The bound keeps a text that fills its slot from running on into the next field.
    return std::string(start, strnlen(start, FKOnlineLogin::kTextLength));
}
} // namespace

FKOnlineLogin::FKOnlineLogin(std::string login, std::string password, std::string clientUID)
    : FKOnlineLogin(std::move(login), std::move(password), std::move(clientUID), freshPad()) {}

FKOnlineLogin::FKOnlineLogin(std::string login, std::string password, std::string clientUID, const Pad& pad)
    : _login(std::move(login)), _password(std::move(password)), _clientUID(std::move(clientUID)),
      _cipherPad(pad) {}

std::optional<FKOnlineLogin> FKOnlineLogin::fromData(const Data& data, const FKBlowfishContext* context) {
    // An encrypted record must have its exact length, while a plain one may be longer; the surplus
    // is ignored.
    if (context ? data.size() != kEncryptedLength : data.size() < kRecordLength) return std::nullopt;
    Data record = context ? context->decrypt(data) : data;
    Pad pad{};
    std::copy_n(record.begin() + kPadOffset, pad.size(), pad.begin());
    return FKOnlineLogin(readText(record, kLoginOffset), readText(record, kPasswordOffset),
                         readText(record, kClientUIDOffset), pad);
}

FKOnlineLogin::Data FKOnlineLogin::encodeToData(const FKBlowfishContext* context) const {
    Data record(kRecordLength, 0);
    writeText(record, kLoginOffset, _login);
    // Without a context the slot stays zero, so the password reads back as "".
    if (context) writeText(record, kPasswordOffset, _password);
    std::copy(_cipherPad.begin(), _cipherPad.end(), record.begin() + kPadOffset);
    writeText(record, kClientUIDOffset, _clientUID);
    return context ? context->encrypt(record) : record;
}

// The pad takes part, so two logins built separately from the same texts normally compare unequal.
bool FKOnlineLogin::operator==(const FKOnlineLogin& other) const {
    return _login == other._login && _password == other._password && _cipherPad == other._cipherPad;
}

void FKOnlineLogin::setRandomSource(RandomSource source) {
    std::lock_guard lock(sourceLock());
    // An empty source brings back the system generator.
    randomSource() = std::move(source);
}
