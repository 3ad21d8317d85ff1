#include "scenes/Roster.h"

namespace scenes {

namespace {
Pomral::CharacterTemplate Make(const char* id, const char* name, int price, bool isFree, float invincible,
                               const char* description, const char* ability) {
    Pomral::CharacterTemplate t;
    t.templateName = std::string("Character_") + id;
    t.record.characterID = id;
    t.record.characterName = name;
    t.record.description = description;
    t.record.description2 = "";
    t.record.abilityText = ability;
    t.record.price = price;
    t.record.isFree = isFree;
    t.record.InvincibleMaxTime = invincible;
    return t;
}
}  // namespace

const std::vector<Pomral::CharacterTemplate>& Roster() {
    static const std::vector<Pomral::CharacterTemplate> roster = [] {
        std::vector<Pomral::CharacterTemplate> r;
        r.push_back(Make("Hikari", "ひかり", 0, true, 0, "東海道を走りぬける白い特急。はじめの相棒。",
                         "とくべつな能力はない\\nバランスのよい走り"));
        r.push_back(Make("Kodama", "こだま", 300, false, 0, "各駅に停まる働き者。小回りがきく。",
                         "とくべつな能力はない\\nこつこつ集めよう"));
        r.push_back(Make("Tsubame", "つばめ", 800, false, 0, "南の空を思わせる赤いライン。",
                         "とくべつな能力はない\\n軽やかに走る"));
        r.push_back(Make("asakaze", "あさかぜ", 2000, false, 0, "夜明けの海辺を駆ける青い車体。",
                         "とくべつな能力はない\\n朝日とともに"));
        r.push_back(Make("Hayate", "はやて", 5000, false, 15, "緑の疾風。スターの力が長く続く。",
                         "無敵時間が15秒\\nスターで長く突き進め"));
        r.push_back(Make("Kinkaku", "きんかく", 999999, false, 0, "金色に輝く幻の車両。",
                         "ひみつ\\n手に入れる方法は不明"));
        for (size_t i = 0; i < r.size(); ++i) r[i].record.characterSequenceNumber = static_cast<int>(i);
        return r;
    }();
    return roster;
}

}  // namespace scenes
