/*
 * Keeps one optional IV and key pair for the process and runs all encryption and decryption with
 * it. The text overloads wrap the byte ones: text becomes bytes, then ciphertext, then Base64, and
 * Decrypt goes back the same way. Until Init succeeds the optional is empty, and the other calls
 * answer with nullopt or false.
 */
#include "state/Crypto.h"

#include <stdexcept>

#include "engine/core/ProcessState.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/RandomBytes.h"
#include "engine/core/Utf8.h"

// The static is built on the first call, so it is ready whenever it is asked for. Register must
// only keep the callback: running it at once would re-enter the initialisation of `registered`.
std::optional<Crypto::Cipher>& Crypto::Aes() {
    static std::optional<Cipher> aes;
    // Registered here, where the cipher is reachable, on the first use that could set it.
    static const bool registered = engine::ProcessState::Register("Crypto", [] { Aes().reset(); });
    (void)registered;
    return aes;
}

bool Crypto::Init(const std::optional<engine::Bytes>& iv, const std::optional<engine::Bytes>& key) {
    // The old cipher goes first: after a size error nothing keeps encrypting with a key the caller replaced.
    Aes().reset();
    // Both parts start random and are then replaced by what the caller gave. Working on a local
    // means that a throw below leaves the shared cipher empty instead of half set.
    Cipher cipher{engine::RandomBytes(engine::Aes::kBlockSize), engine::RandomBytes(engine::Aes::kKeySize)};
    if (iv) {
        if (iv->size() != engine::Aes::kBlockSize) throw std::out_of_range("invalid size of iv");
        cipher.iv = *iv;
    }
    if (key) {
        if (key->size() != engine::Aes::kKeySize) throw std::out_of_range("invalid size of key");
        cipher.key = *key;
    }
    Aes() = std::move(cipher);
    return true;
}

bool Crypto::Init(const std::optional<std::string>& iv, const std::optional<std::string>& key) {
    std::optional<engine::Bytes> ivBytes, keyBytes;
    // Only a missing text leads to random bytes. One that is present but empty has size 0 and
    // fails the size check.
    if (iv) ivBytes = engine::ToBytes(*iv);
    if (key) keyBytes = engine::ToBytes(*key);
    return Init(ivBytes, keyBytes);
}

std::optional<std::string> Crypto::Encrypt(std::string_view src) {
    if (!Aes() || src.empty()) return std::nullopt;
    auto cipher = Encrypt(engine::ToBytes(src));
    if (!cipher) return std::nullopt;
    return engine::Base64Encode(*cipher);
}

std::optional<std::string> Crypto::Decrypt(std::string_view src) {
    if (!Aes() || src.empty()) return std::nullopt;
    auto cipher = engine::Base64Decode(src);
    if (!cipher) return std::nullopt;
    auto plain = Decrypt(*cipher);
    if (!plain) return std::nullopt;
    // Decrypted bytes need not be valid UTF-8, so they are cleaned here; the byte overload returns
    // them unchanged.
    return engine::Utf8::Sanitize(engine::ToText(*plain));
}

std::optional<engine::Bytes> Crypto::Encrypt(const engine::Bytes& data) {
    if (!Aes()) return std::nullopt;
    return engine::Aes::Encrypt(Aes()->key, Aes()->iv, data);
}

std::optional<engine::Bytes> Crypto::Decrypt(const engine::Bytes& data) {
    if (!Aes()) return std::nullopt;
    return engine::Aes::Decrypt(Aes()->key, Aes()->iv, data);
}

bool Crypto::Inited() { return Aes().has_value(); }

std::optional<engine::Bytes> Crypto::IV() {
    if (!Aes()) return std::nullopt;
    return Aes()->iv;
}

std::optional<engine::Bytes> Crypto::Key() {
    if (!Aes()) return std::nullopt;
    return Aes()->key;
}

std::optional<std::string> Crypto::strIV() {
    if (!Aes()) return std::nullopt;
    // Cleaning can alter bytes that are not valid UTF-8, as random ones often are. Use IV() for
    // the exact bytes.
    return engine::Utf8::Sanitize(engine::ToText(Aes()->iv));
}

std::optional<std::string> Crypto::strKey() {
    if (!Aes()) return std::nullopt;
    return engine::Utf8::Sanitize(engine::ToText(Aes()->key));
}
