#include "state/MyCrptPlayerPrefs.h"

#include "state/StringEncryptor.h"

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
    return StringEncryptor::DecryptInt(engine::Preferences::GetString(key));
}

float MyCrptPlayerPrefs::GetFloat(std::string_view key) {
    if (!HasKey(key)) return 0.0f;
    return StringEncryptor::DecryptFloat(engine::Preferences::GetString(key));
}

std::string MyCrptPlayerPrefs::GetString(std::string_view key) {
    if (!HasKey(key)) return {};
    return StringEncryptor::Decrypt(engine::Preferences::GetString(key));
}
