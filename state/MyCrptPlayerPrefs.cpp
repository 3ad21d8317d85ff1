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
}  // namespace

void MyCrptPlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    engine::Preferences::SetString(key, StringEncryptor::EncryptInt(value));
}

void MyCrptPlayerPrefs::SetFloat(std::string_view key, float value) {
    engine::Preferences::SetString(key, StringEncryptor::EncryptFloat(value));
}

void MyCrptPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    engine::Preferences::SetString(key, StringEncryptor::Encrypt(value));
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
