#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

// Turns saved values into their stored form and back: UTF-8 text, AES-256-CBC with PKCS#7 padding under a key
// and IV derived from the build's password and salt, Base64. Damaged stored values read as the empty text or 0.
class StringEncryptor {
public:
    static std::string Encrypt(std::string_view sourceString);
    // The empty text for the empty text (no decryption tried) and for anything that does not decrypt.
    static std::string Decrypt(std::string_view sourceString);
    // As Decrypt, but a failure is none with its reason in `error`, and nothing is logged.
    static std::optional<std::string> TryDecrypt(std::string_view sourceString, std::string& error);
    static std::string EncryptInt(std::int32_t sourceInt);
    // Encrypt / EncryptInt into `out`, reusing its room: once it and the scratch behind it are large enough
    // (after the first value of a size), a value is stored without the heap.
    static void EncryptInto(std::string_view sourceString, std::string& out);
    static void EncryptIntInto(std::int32_t sourceInt, std::string& out);
    static std::string EncryptFloat(float sourceFloat);
    // 0 when the text does not decrypt or is not a number.
    static std::int32_t DecryptInt(std::string_view sourceString);
    static float DecryptFloat(std::string_view sourceString);

    // Fills `key` with keySize/8 bytes, then `iv` with blockSize/8 bytes, from one PBKDF2-HMAC-SHA1 stream
    // (1000 iterations) over the build's password and salt. Sizes are in bits.
    static void GenerateKeyFromPassword(int keySize, engine::Bytes& key, int blockSize, engine::Bytes& iv);

    // Derives the key and IV now if no value has been stored or read yet in this process (a new player's
    // first save would otherwise run the 1000 rounds in the middle of a frame of play).
    // Also gives the cipher's scratch room for the longest value saved during play.
    static void Prepare();

private:
    struct KeyPair {
        engine::Bytes key;
        engine::Bytes iv;
    };
    // Derived once per process: the pair depends only on build settings.
    static const KeyPair& Keys();
};
