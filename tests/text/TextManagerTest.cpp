/*
 * Exercises the static text dictionary: Init fills it for one language, and Get looks a text up by
 * enum key or by the key's name. The last test goes through SettingsManager, which picks the
 * language from the system's. The dictionary is shared by all the tests here and one of them
 * empties it, so a test that reads texts has to fill it first.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace {

using KEY = TextManager::KEY;
using LANGUAGE = TextManager::LANGUAGE;

TEST(TextManager, EachLanguageFillsEveryText) {
    struct Case {
        KEY key;
        const char* name;
        const char* japanese;
        const char* english;
    };
    // The name column repeats the key's spelling because the string form of Get is checked against
    // the same texts.
    const Case cases[] = {
        {KEY::CONFIRM, "CONFIRM", "【確認】", "Confirm"},
        {KEY::CONFIRM_BUY, "CONFIRM_BUY", "購入しますか？", "Buy this item?"},
        {KEY::CONFIRM_UPGRADE, "CONFIRM_UPGRADE", "アップグレードしますか？", "Upgrade?"},
        {KEY::NO_COIN, "NO_COIN", "コインが不足しています。", "No Coin..."},
        {KEY::FOG, "FOG", "濃霧注意報！", "Heavy Fog!"},
        {KEY::CONSENT_TITLE, "CONSENT_TITLE", "プライバシーの選択", "Your privacy choices"},
        {KEY::CONSENT_AGREE, "CONSENT_AGREE", "同意する", "Consent"},
        {KEY::CONSENT_REFUSE, "CONSENT_REFUSE", "同意しない", "Do not consent"},
        {KEY::CONSENT_NOTE, "CONSENT_NOTE", "（テスト用の画面：この端末の外には何も送られません）",
         "(test form: nothing leaves this computer)"},
        {KEY::SAVE_FAILED, "SAVE_FAILED", "進行状況を保存できません", "Progress cannot be saved"},
    };
    TextManager::Init(LANGUAGE::JAPANESE);
    for (const auto& c : cases) {
        EXPECT_EQ(TextManager::Get(c.key), c.japanese);
        EXPECT_EQ(TextManager::Get(std::string(c.name)), c.japanese);
    }
    TextManager::Init(LANGUAGE::ENGLISH);  // a second Init replaces every text
    // Counts the whole dictionary, of which the table above samples ten entries, so adding or
    // removing a key means changing this number.
    EXPECT_EQ(TextManager::sDictionary.size(), 28u);
    for (const auto& c : cases) {
        EXPECT_EQ(TextManager::Get(c.key), c.english);
        EXPECT_EQ(TextManager::Get(std::string(c.name)), c.english);
    }
}

TEST(TextManager, BadLanguageFailsWithItsMessage) {
    try {
        TextManager::Init(static_cast<LANGUAGE>(2));
        // Reached only if Init returns normally. An exception of another type passes the catch
        // below and fails the test as well.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TextManager Init failed.");
    }
}

TEST(TextManager, MissingKeyFails) {
    TextManager::Init(LANGUAGE::ENGLISH);
    // Names are matched by case: "FOG" exists, "fog" does not.
    EXPECT_THROW(TextManager::Get(std::string("fog")), std::out_of_range);
    // A key value outside the enum must fail like an unknown name, not yield an empty text.
    EXPECT_THROW(TextManager::Get(static_cast<KEY>(99)), std::out_of_range);
    TextManager::sDictionary.clear();  // as before the first Init
    EXPECT_THROW(TextManager::Get(KEY::FOG), std::out_of_range);
}

TEST(TextManager, AddKeyValueUsesTheKeyName) {
    std::map<std::string, std::string> dic;
    // The entry goes into the map passed in, under the same spelling that the string form of Get
    // expects.
    TextManager::AddKeyValue(dic, KEY::NO_COIN, "none");
    EXPECT_EQ(dic.at("NO_COIN"), "none");
}

TEST(SettingsManager, OnlyAJapaneseSystemGetsJapanese) {
    struct Case {
        engine::SystemLanguage language;
        const char* fog;
    };
    const Case cases[] = {
        {engine::SystemLanguage::Japanese, "濃霧注意報！"}, {engine::SystemLanguage::English, "Heavy Fog!"},
        {engine::SystemLanguage::Chinese, "Heavy Fog!"},    {engine::SystemLanguage::Korean, "Heavy Fog!"},
        {engine::SystemLanguage::Other, "Heavy Fog!"},
    };
    for (const auto& c : cases) {
        engine::Application::systemLanguage = c.language;
        MyGame::SettingsManager::Initialize();
        // The language itself is kept, for example Chinese, even where the texts fall back to
        // English.
        EXPECT_EQ(MyGame::SettingsManager::systemLanguage, c.language);
        EXPECT_EQ(TextManager::Get(KEY::FOG), c.fog);
    }
    engine::Application::Reset();
}

}  // namespace
