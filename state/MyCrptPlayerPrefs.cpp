#include "state/MyCrptPlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "state/StringEncryptor.h"

namespace {
// The decrypted text of a stored value; one that does not decrypt is logged with its key, so a report shows
// which saved value was damaged.
std::string DecryptStored(std::string_view key) {
    std::string error;
    auto plain = StringEncryptor::TryDecrypt(engine::Preferences::GetString(key), error);
    if (!plain) {
        engine::Debug::LogError("stored value \"" + std::string(key) + "\" does not decrypt: " + error);
        return {};
    }
    return *plain;
}
// The stored form of the value being set: kept between calls, so that with the store reusing the room of a
// key's old value, a coin picked up in play saves without the heap.
std::string& Scratch() {
    thread_local std::string text;
    return text;
}
}  // namespace

void MyCrptPlayerPrefs::Prepare() {
    StringEncryptor::Prepare();
    Scratch().reserve(512);  // the Base64 form of the longest value saved during play
}

void MyCrptPlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    std::string& stored = Scratch();
    StringEncryptor::EncryptIntInto(value, stored);
    engine::Preferences::SetString(key, stored);
}

void MyCrptPlayerPrefs::SetFloat(std::string_view key, float value) {
    engine::Preferences::SetString(key, StringEncryptor::EncryptFloat(value));
}

void MyCrptPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::string& stored = Scratch();
    StringEncryptor::EncryptInto(value, stored);
    engine::Preferences::SetString(key, stored);
}

std::int32_t MyCrptPlayerPrefs::GetInt(std::string_view key) {
    if (!HasKey(key)) return 0;
    return engine::NumberText::ToInt(DecryptStored(key)).value_or(0);
}

float MyCrptPlayerPrefs::GetFloat(std::string_view key) {
    if (!HasKey(key)) return 0.0f;
    return engine::NumberText::ToFloat(DecryptStored(key)).value_or(0.0f);
}

std::string MyCrptPlayerPrefs::GetString(std::string_view key) {
    if (!HasKey(key)) return {};
    return DecryptStored(key);
}
