#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/Preferences.h"

// The preference store with every value kept encrypted as text (keys stay in the clear). Nothing here writes
// to disk: callers Save the store when their change must last.
class MyCrptPlayerPrefs : public engine::Preferences {
public:
    // Readies the key and every scratch room a value set during play needs, so that a coin's save in a
    // frame of play costs no heap.
    static void Prepare();
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // 0 / the empty text when the key is missing or its value does not decrypt.
    static std::int32_t GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
};
