#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

// A process-wide AES-256-CBC helper with one fixed IV and key, set by Init. Every call starts from that IV,
// so equal inputs give equal outputs. Saved progress does not go through it.
class Crypto {
public:
    // A missing IV or key is replaced by random bytes. Throws std::out_of_range ("invalid size of iv" /
    // "invalid size of key") unless the IV is 16 bytes and the key 32; the helper is then left uninitialised.
    static bool Init(const std::optional<engine::Bytes>& iv, const std::optional<engine::Bytes>& key);
    // The texts' UTF-8 bytes: sizes count bytes, not characters.
    static bool Init(const std::optional<std::string>& iv, const std::optional<std::string>& key);

    // Base64 of the ciphertext; none before Init and for the empty text.
    static std::optional<std::string> Encrypt(std::string_view src);
    // None before Init, for the empty text, and for anything that is not Base64 of a valid ciphertext.
    static std::optional<std::string> Decrypt(std::string_view src);
    static std::optional<engine::Bytes> Encrypt(const engine::Bytes& data);
    static std::optional<engine::Bytes> Decrypt(const engine::Bytes& data);

    static bool Inited();
    static std::optional<engine::Bytes> IV();
    static std::optional<engine::Bytes> Key();
    static std::optional<std::string> strIV();
    static std::optional<std::string> strKey();

private:
    struct Cipher {
        engine::Bytes iv;
        engine::Bytes key;
    };
    static std::optional<Cipher>& Aes();
};
