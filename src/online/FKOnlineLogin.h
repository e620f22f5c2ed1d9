#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FKBlowfishContext;

// An account's stored online login: a fixed 106-byte record (login, password, 7 pad bytes, client UID),
// encrypted to 112 bytes under the database password when there is one. The handheld reads the same
// bytes, so this is obfuscation, not protection: the texts are never logged or shown.
class FKOnlineLogin {
public:
    using Data = std::vector<uint8_t>;
    using Pad = std::array<uint8_t, 7>;
    // Each pad byte is the low byte of one draw.
    using RandomSource = std::function<uint32_t()>;

    static constexpr size_t kRecordLength = 106;
    static constexpr size_t kEncryptedLength = 112;
    // The longest text a field keeps, in bytes; the field's next byte is always zero.
    static constexpr size_t kTextLength = 32;

    // Copies of the texts, and fresh pad bytes.
    FKOnlineLogin(std::string login, std::string password, std::string clientUID);

    // None for bytes that cannot be a login: fewer than 106 plain bytes, or encrypted bytes that are
    // not 112. Bytes decrypted with the wrong password give whatever texts they hold.
    static std::optional<FKOnlineLogin> fromData(const Data& data, const FKBlowfishContext* context);
    // The record, encrypted under `context`; without one the password field stays empty.
    Data encodeToData(const FKBlowfishContext* context) const;

    const std::string& login() const { return _login; }
    void setLogin(std::string login) { _login = std::move(login); }
    const std::string& password() const { return _password; }
    void setPassword(std::string password) { _password = std::move(password); }
    const std::string& clientUID() const { return _clientUID; }
    void setClientUID(std::string clientUID) { _clientUID = std::move(clientUID); }
    const Pad& cipherPad() const { return _cipherPad; }

    // Same login, password and pad bytes; the client UID does not count.
    bool operator==(const FKOnlineLogin& other) const;

    // Replaces the pad bytes' source (tests); an empty function restores the system's.
    static void setRandomSource(RandomSource source);

private:
    FKOnlineLogin(std::string login, std::string password, std::string clientUID, const Pad& pad);

    std::string _login;
    std::string _password;
    std::string _clientUID;
    Pad _cipherPad;
};
