/*
 * Holds the texts in both languages and serves the chosen one. Init walks the constant table and
 * copies one language's column into the shared dictionary, under each key's name. Get reads only
 * that dictionary, so Init must run before the first lookup, and again after the registered
 * callback has emptied it. KeyName joins the two sides: the enumeration, its switch and the table
 * have to list the same keys.
 */
#include "text/TextManager.h"

#include <array>
#include <stdexcept>

#include "engine/core/ProcessState.h"

namespace {
struct Entry {
    TextManager::KEY key;
    const char* japanese;
    const char* english;
};
// The size must equal the number of rows: a spare row would be zero-filled, with CONFIRM as its
// key and null texts for Init to copy. Texts with %d or %s are stored as they are; the caller
// fills them in, and both languages of a row carry the same placeholder.
constexpr std::array<Entry, 28> kTable{{
    {TextManager::KEY::CONFIRM, "【確認】", "Confirm"},
    {TextManager::KEY::CONFIRM_BUY, "購入しますか？", "Buy this item?"},
    {TextManager::KEY::CONFIRM_UPGRADE, "アップグレードしますか？", "Upgrade?"},
    {TextManager::KEY::NO_COIN, "コインが不足しています。", "No Coin..."},
    {TextManager::KEY::FOG, "濃霧注意報！", "Heavy Fog!"},
    {TextManager::KEY::CONSENT_TITLE, "プライバシーの選択", "Your privacy choices"},
    {TextManager::KEY::CONSENT_BODY,
     "このゲームは無料で、広告を表示します。広告パートナーがこの端末のデータを使って、あなたに合った広告を"
     "選んでもよいですか？同意しない場合も、あなたに合わせない広告が表示されます。設定からいつでも変えられます。",
     "This game is free and shows ads. May our ad partners use data from this device to choose ads that suit "
     "you? If you do not consent, you will see ads that are not chosen for you. You can change this at any "
     "time in OPTIONS."},
    {TextManager::KEY::CONSENT_AGREE, "同意する", "Consent"},
    {TextManager::KEY::CONSENT_REFUSE, "同意しない", "Do not consent"},
    {TextManager::KEY::CONSENT_NOTE, "（テスト用の画面：この端末の外には何も送られません）",
     "(test form: nothing leaves this computer)"},
    {TextManager::KEY::CONTINUE_TITLE, "コンティニュー？", "Continue?"},
    {TextManager::KEY::CONTINUE_AD, "どうがで つづける", "WATCH AD"},
    {TextManager::KEY::CONTINUE_COINS, "コインで つづける", "USE COINS"},
    {TextManager::KEY::NO_THANKS, "やめる", "NO THANKS"},
    {TextManager::KEY::CONTINUE_TAP, "タップでスキップ", "Tap to skip"},
    {TextManager::KEY::POWER_MAGNET, "マグネット", "MAGNET"},
    {TextManager::KEY::POWER_MULTIPLIER, "スコア x2", "SCORE x2"},
    {TextManager::KEY::POWER_BUY, "アップグレード？", "UPGRADE?"},
    {TextManager::KEY::MISSIONS_TITLE, "ミッション", "MISSIONS"},
    {TextManager::KEY::MISSION_COINS, "1回のランでコインを%d枚あつめる", "Collect %d coins in one run"},
    {TextManager::KEY::MISSION_STATION, "%sに到着する", "Reach %s"},
    {TextManager::KEY::MISSION_NEAR_MISSES, "1回のランでニアミスを%d回する", "Make %d near misses in a run"},
    {TextManager::KEY::MISSION_JUMPS, "%d回ジャンプする", "Jump %d times"},
    {TextManager::KEY::MISSION_CLEAN, "ノーミスで駅に%d回着く", "Clear %d stages without a hit"},
    {TextManager::KEY::MISSION_POWER_UPS, "パワーアップを%d個とる", "Pick up %d power-ups"},
    {TextManager::KEY::MISSION_DONE, "ミッション達成！", "Mission complete!"},
    {TextManager::KEY::NEW_RECORD, "ハイスコア更新！", "NEW RECORD!"},
    {TextManager::KEY::SAVE_FAILED, "進行状況を保存できません", "Progress cannot be saved"},
}};
}  // namespace

// Defined ahead of the registration below, so the map is already constructed when the callback is
// handed over.
std::map<std::string, std::string> TextManager::sDictionary;
namespace {
const bool registered = engine::ProcessState::Register("TextManager", [] { TextManager::sDictionary.clear(); });
}

// A new key needs a case here as well as a table row. Without the case Init would file its text
// under the empty name; without the row Get would throw.
std::string_view TextManager::KeyName(KEY key) {
    switch (key) {
        case KEY::CONFIRM: return "CONFIRM";
        case KEY::CONFIRM_BUY: return "CONFIRM_BUY";
        case KEY::CONFIRM_UPGRADE: return "CONFIRM_UPGRADE";
        case KEY::NO_COIN: return "NO_COIN";
        case KEY::FOG: return "FOG";
        case KEY::CONSENT_TITLE: return "CONSENT_TITLE";
        case KEY::CONSENT_BODY: return "CONSENT_BODY";
        case KEY::CONSENT_AGREE: return "CONSENT_AGREE";
        case KEY::CONSENT_REFUSE: return "CONSENT_REFUSE";
        case KEY::CONSENT_NOTE: return "CONSENT_NOTE";
        case KEY::CONTINUE_TITLE: return "CONTINUE_TITLE";
        case KEY::CONTINUE_AD: return "CONTINUE_AD";
        case KEY::CONTINUE_COINS: return "CONTINUE_COINS";
        case KEY::NO_THANKS: return "NO_THANKS";
        case KEY::CONTINUE_TAP: return "CONTINUE_TAP";
        case KEY::POWER_MAGNET: return "POWER_MAGNET";
        case KEY::POWER_MULTIPLIER: return "POWER_MULTIPLIER";
        case KEY::POWER_BUY: return "POWER_BUY";
        case KEY::MISSIONS_TITLE: return "MISSIONS_TITLE";
        case KEY::MISSION_COINS: return "MISSION_COINS";
        case KEY::MISSION_STATION: return "MISSION_STATION";
        case KEY::MISSION_NEAR_MISSES: return "MISSION_NEAR_MISSES";
        case KEY::MISSION_JUMPS: return "MISSION_JUMPS";
        case KEY::MISSION_CLEAN: return "MISSION_CLEAN";
        case KEY::MISSION_POWER_UPS: return "MISSION_POWER_UPS";
        case KEY::MISSION_DONE: return "MISSION_DONE";
        case KEY::NEW_RECORD: return "NEW_RECORD";
        case KEY::SAVE_FAILED: return "SAVE_FAILED";
    }
    return {};
}

void TextManager::Init(LANGUAGE lang) {
    // A cast can give the enumeration other values. Testing before the clear leaves the earlier
    // texts in place when this throws.
    if (lang != LANGUAGE::ENGLISH && lang != LANGUAGE::JAPANESE) throw std::runtime_error("TextManager Init failed.");
    // Starting from empty drops whatever was stored before, so a second Init changes the language
    // completely.
    sDictionary.clear();
    for (const auto& entry : kTable) {
        sDictionary[std::string(KeyName(entry.key))] = lang == LANGUAGE::ENGLISH ? entry.english : entry.japanese;
    }
}

// FOG is looked up as "FOG". A value outside the enumeration becomes the empty name, which Init
// does not store, so the lookup throws.
std::string TextManager::Get(KEY key) { return Get(KeyName(key)); }

std::string TextManager::Get(std::string_view key) {
    // Uses find because operator[] would add an empty text for an unknown key and hide the
    // mistake.
    auto it = sDictionary.find(std::string(key));
    if (it == sDictionary.end()) throw std::out_of_range("TextManager: no text for key \"" + std::string(key) + "\"");
    // Returns a copy, so the caller's text outlives a later Init or clear.
    return it->second;
}

// Writes to the map it is given, not to sDictionary: with FOG and "x" that map gets "x" under
// "FOG".
void TextManager::AddKeyValue(std::map<std::string, std::string>& sDic, KEY key, const std::string& value) {
    sDic[std::string(KeyName(key))] = value;
}
