/*
 * Rebuilds the station list each time it is enabled and scrolls to the current station on the
 * following update. ItemDisp fills the plates and records the highlighted one in prevItem and its
 * item in goCurrent; StageListItem moves both when another plate is picked. The pick goes to
 * GameManager::selectingStageNumber, and the items reach the manager through the tagged content
 * object.
 */
#include "menus/StageListManager.h"

#include <string_view>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Animation.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "route/StageInfoManager.h"
#include "state/GameManager.h"

namespace {
using engine::GameObject;

// A null parent or an unknown path gives null, so lookups can be chained without checks in
// between.
GameObject* Child(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

engine::ui::TextBase* TextOf(GameObject* plate, std::string_view name) {
    GameObject* g = Child(plate, name);
    return g ? g->GetComponent<engine::ui::TextBase>() : nullptr;
}

constexpr std::int32_t kMajorStations[] = {1, 2, 3, 13, 16, 17, 18, 22, 28, 34, 35};

const bool registered = engine::ProcessState::Register("StageListItem", &StageListItem::ResetClassState);
}  // namespace

bool StageListManager::IsMajorStation(std::int32_t number) {
    for (std::int32_t n : kMajorStations)
        if (n == number) return true;
    return false;
}

void StageListManager::OnEnable() {
    // The old plates go now, not at the end of the frame, so that no layout or scroll sees them beside the new.
    if (GameObject* c = contents.get())
        while (c->transform().childCount() > 0) GameObject::DestroyImmediate(&c->transform().GetChild(0)->gameObject());
    // Cleared before the rebuild, because ItemDisp sets them only when it meets the current
    // station.
    prevItem.reset();
    goCurrent.reset();
    ItemDisp();
    autoScroll = true;
}

void StageListManager::Update() {
    if (!autoScroll) return;
    // Scrolls once per opening; after that the position is left to the player.
    autoScroll = false;
    AutoScroll();
}

void StageListManager::ItemDisp() {
    GameObject* parent = contents.get();
    if (!parent || itemTemplate.empty()) return;
    int position = 1;
    for (const auto& info : StageInfoManager::Instance().StageInfos) {
        GameObject* item = GameObject::Instantiate(itemTemplate, &parent->transform());
        // A failed copy ends the whole list, not just this item.
        if (!item) return;
        GameObject* plate = Child(item, "Plate");
        // An item without a plate is still shown and counted, so the plates after it keep their
        // place in the zigzag.
        if (!plate) {
            item->SetActive(true);
            ++position;
            continue;
        }
        if (auto* t = TextOf(plate, "Name")) t->SetText(StageInfoManager::editName(info->GetLocalName()));
        if (auto* t = TextOf(plate, "EngName")) t->SetText(info->eng);
        if (auto* t = TextOf(plate, "Num")) t->SetText(engine::NumberText::FromInt(info->num));

        const bool major = IsMajorStation(info->num);
        if (GameObject* frame = Child(plate, "Frame")) frame->SetActive(major);
        plate->transform().localScale = major ? engine::Vec3{kMajorScale, kMajorScale, 1} : engine::Vec3{1, 1, 1};

        engine::Vec3 p = plate->transform().localPosition;
        // The shift follows the place in the list, not the station number, and adds to the
        // template's own x: places 1 to 5 get 0, 310, 620, 310 and 0.
        p.x += kZigZag[(position - 1) % 4];
        plate->transform().localPosition = p;

        if (info->num > MyGame::GameManager::highStageNumber) {
            if (auto* img = plate->GetComponent<engine::ui::Image>())
                if (auto c = engine::ui::HtmlColor::Parse(kLockedPlateColor)) img->color = *c;
            // The name stays white, as the list has always drawn it; only the plate and its button change.
            if (auto* t = TextOf(plate, "Name")) t->color = engine::Color::White();
            if (GameObject* button = Child(plate, "Button")) button->SetActive(false);
        }

        const bool current = info->num == MyGame::GameManager::currentStageNumber;
        if (current) {
            prevItem = plate;
            goCurrent = item;
        }
        // Called for the other plates too, which switches off their effect, highlight frame and
        // animation. The Frame child must already be set, as HighLight takes the scale from it.
        HighLight(plate, current);
        item->SetActive(true);
        ++position;
    }
}

void StageListManager::HighLight(GameObject* goPlate, bool flg) {
    if (!goPlate) return;
    if (GameObject* effect = Child(goPlate, "Effect")) effect->SetActive(flg);
    if (GameObject* frame = Child(goPlate, "FrameHighLight")) frame->SetActive(flg);
    if (auto* anim = goPlate->GetComponent<engine::Animation>()) anim->SetEnabled(flg);
    // The resting scale is worked out afresh from the Frame child, 1.1 with it and 1 without,
    // whatever scale the plate had before.
    GameObject* frame = Child(goPlate, "Frame");
    const float s = frame && frame->activeSelf() ? kMajorScale : 1.0f;
    goPlate->transform().localScale = {s, s, 1};
}

void StageListManager::AutoScroll() {
    GameObject* current = goCurrent.get();
    GameObject* c = contents.get();
    if (!current || !c) return;
    engine::Vec3 p = c->transform().localPosition;
    // The further down the item, the higher the content moves: an item at y -1000 gives -600 +
    // 1000 = 400.
    p.y = kScrollTop - current->transform().localPosition.y;
    c->transform().localPosition = p;
}

// ---- StageListItem ----

engine::Ref<GameObject> StageListItem::content;

void StageListItem::ResetClassState() { content.reset(); }

void StageListItem::Start() {
    if (!content) content = GameObject::FindWithTag("StageContent");
}

void StageListItem::OnSelect() {
    // The button sits directly under the plate, and the plate directly under the item; the lookups
    // here rely on that nesting.
    engine::Transform* plateT = transform().parent();
    if (!plateT) return;
    GameObject* plate = &plateT->gameObject();
    if (!content) content = GameObject::FindWithTag("StageContent");
    StageListManager* manager = content ? content->GetComponent<StageListManager>() : nullptr;
    if (!manager) return;
    if (engine::Transform* item = plateT->parent()) manager->goCurrent = &item->gameObject();
    // Picking the highlighted plate again ends here, with no sound and no new selection.
    if (manager->prevItem == plate) return;
    StageListManager::HighLight(plate, true);
    StageListManager::HighLight(manager->prevItem.get(), false);
    manager->prevItem = plate;

    const auto* num = TextOf(plate, "Num");
    // The station number is read back from the text that ItemDisp wrote, so that label has to
    // remain a plain number.
    const auto number = num ? engine::NumberText::ToInt(num->text) : std::nullopt;
    if (!number) return;
    MyGame::SoundManager::SEPlayStageSelect();
    // Only a proposal so far: TitleUIManager::HideStageSelectUI makes it the current station when
    // told to keep the change.
    MyGame::GameManager::selectingStageNumber = *number;
}
