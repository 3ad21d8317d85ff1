#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The few texts that code puts on screen, in the display language chosen at start-up.
class TextManager {
public:
    enum class KEY : std::int32_t {
        CONFIRM = 0,
        CONFIRM_BUY = 1,
        CONFIRM_UPGRADE = 2,
        NO_COIN = 3,
        FOG = 4,
        // The advertising consent form.
        CONSENT_TITLE = 5,
        CONSENT_BODY = 6,
        CONSENT_AGREE = 7,
        CONSENT_REFUSE = 8,
        CONSENT_NOTE = 9,
        // The offer to go on after the last life.
        CONTINUE_TITLE = 10,
        CONTINUE_AD = 11,
        CONTINUE_COINS = 12,
        NO_THANKS = 13,
        CONTINUE_TAP = 14,
        // The power-ups' HUD timers and the carousel's upgrades.
        POWER_MAGNET = 15,
        POWER_MULTIPLIER = 16,
        POWER_BUY = 17,
        // The goals.
        MISSIONS_TITLE = 18,
        MISSION_COINS = 19,
        MISSION_STATION = 20,
        MISSION_NEAR_MISSES = 21,
        MISSION_JUMPS = 22,
        MISSION_CLEAN = 23,
        MISSION_POWER_UPS = 24,
        MISSION_DONE = 25,
        NEW_RECORD = 26,
        SAVE_FAILED = 27,  // progress is not reaching the device's storage
    };
    enum class LANGUAGE : std::int32_t { JAPANESE = 0, ENGLISH = 1 };

    static std::map<std::string, std::string> sDictionary;

    // Throws std::runtime_error("TextManager Init failed.") for a value other than JAPANESE or ENGLISH.
    static void Init(LANGUAGE lang);
    // Throw std::out_of_range for a key not in the table (every key before Init).
    static std::string Get(KEY key);
    static std::string Get(std::string_view key);
    // Adds or replaces the value under the key's name.
    static void AddKeyValue(std::map<std::string, std::string>& sDic, KEY key, const std::string& value);

    // "CONFIRM", "FOG", ...; the empty text for a value outside the enumeration.
    static std::string_view KeyName(KEY key);
};
