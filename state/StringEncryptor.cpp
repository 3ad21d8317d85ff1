/*
 * Stores values as Base64 text of their AES ciphertext and reads them back, with one key and IV
 * pair kept for the whole process. Text and numbers alike are written through EncryptInto and read
 * through TryDecrypt; Decrypt logs a failure and goes on with the empty text. The first caller of
 * Keys pays for the slow derivation, which is why Prepare can be run ahead of play.
 */
#include "state/StringEncryptor.h"

#include <charconv>
#include <stdexcept>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utf8.h"

namespace {
constexpr int kIterations = 1000;
}

void StringEncryptor::GenerateKeyFromPassword(int keySize, engine::Bytes& key, int blockSize, engine::Bytes& iv) {
    if (keySize < 0 || blockSize < 0) throw std::invalid_argument("key and block sizes must not be negative");
    const auto keyBytes = static_cast<std::size_t>(keySize / 8);
    const auto ivBytes = static_cast<std::size_t>(blockSize / 8);
    // With the sizes Keys asks for, 256 and 128 bits, the stream is 32 + 16 = 48 bytes: the first
    // 32 become the key and the last 16 the IV.
    engine::Bytes stream =
        engine::Pbkdf2HmacSha1(engine::ToBytes(buildsettings::kPrefsPassword),
                               engine::ToBytes(buildsettings::kPrefsSalt), kIterations, keyBytes + ivBytes);
    key.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keyBytes));
    iv.assign(stream.begin() + static_cast<std::ptrdiff_t>(keyBytes), stream.end());
}

const StringEncryptor::KeyPair& StringEncryptor::Keys() {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait for it.
    static const KeyPair pair = [] {
        KeyPair p;
        GenerateKeyFromPassword(256, p.key, 128, p.iv);
        return p;
    }();
    return pair;
}

namespace {
// Room for the longest value the game saves during play (the goals' progress).
constexpr std::size_t kPlayValueRoom = 256;
// One buffer per thread, so calls on different threads cannot overwrite each other's ciphertext.
// Its contents last only until the same thread encrypts again.
engine::Bytes& CipherScratch() {
    thread_local engine::Bytes cipher;
    return cipher;
}
}  // namespace

void StringEncryptor::Prepare() {
    Keys();
    // Padding adds 1 to 16 bytes, so a 256-byte value needs 272. The room is made for the calling
    // thread's buffer only.
    CipherScratch().reserve(kPlayValueRoom + engine::Aes::kBlockSize);
}

void StringEncryptor::EncryptInto(std::string_view sourceString, std::string& out) {
    const KeyPair& keys = Keys();
    engine::Bytes& cipher = CipherScratch();
    if (!engine::Aes::EncryptInto(keys.key, keys.iv, reinterpret_cast<const std::uint8_t*>(sourceString.data()),
                                  sourceString.size(), cipher)) {
        // Clearing keeps a caller that reuses `out` from storing the previous value again; the
        // empty text reads back as empty or 0.
        out.clear();
        return;
    }
    engine::Base64EncodeInto(cipher.data(), cipher.size(), out);
}

void StringEncryptor::EncryptIntInto(std::int32_t sourceInt, std::string& out) {
    // The longest value, -2147483648, takes 11 characters.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, sourceInt);
    EncryptInto(std::string_view(digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0), out);
}

std::string StringEncryptor::Encrypt(std::string_view sourceString) {
    std::string out;
    EncryptInto(sourceString, out);
    return out;
}

std::optional<std::string> StringEncryptor::TryDecrypt(std::string_view sourceString, std::string& error) {
    if (sourceString.empty()) return std::string();
    auto cipher = engine::Base64Decode(sourceString);
    if (!cipher) {
        error = "stored value is not valid Base64";
        return std::nullopt;
    }
    const KeyPair& keys = Keys();
    auto plain = engine::Aes::Decrypt(keys.key, keys.iv, *cipher, &error);
    if (!plain) return std::nullopt;
    // Decrypted bytes need not be valid UTF-8, so they are repaired before other code handles them
    // as text.
    return engine::Utf8::Sanitize(engine::ToText(*plain));
}

std::string StringEncryptor::Decrypt(std::string_view sourceString) {
    std::string error;
    auto plain = TryDecrypt(sourceString, error);
    if (!plain) {
        engine::Debug::LogError(error);
        return {};
    }
    return *plain;
}

std::string StringEncryptor::EncryptInt(std::int32_t sourceInt) {
    std::string out;
    EncryptIntInto(sourceInt, out);
    return out;
}

std::string StringEncryptor::EncryptFloat(float sourceFloat) { return Encrypt(engine::NumberText::FromFloat(sourceFloat)); }

std::int32_t StringEncryptor::DecryptInt(std::string_view sourceString) {
    return engine::NumberText::ToInt(Decrypt(sourceString)).value_or(0);
}

float StringEncryptor::DecryptFloat(std::string_view sourceString) {
    return engine::NumberText::ToFloat(Decrypt(sourceString)).value_or(0.0f);
}
