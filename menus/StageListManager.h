#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

// The stage select list: one plate per station on a zig-zagging track. Locked stations (beyond the highest
// reached) are grey and have no button; major stations are framed and drawn larger; the current station is
// highlighted and scrolled into view when the list opens. Sits on the list's content object, tagged
// "StageContent".
class StageListManager : public engine::Component {
public:
    static constexpr float kMajorScale = 1.1f;
    static constexpr const char* kLockedPlateColor = "#828282";
    static constexpr float kScrollTop = -600;
    // Horizontal shifts of the plates, repeating every four stations.
    static constexpr float kZigZag[4] = {0, 310, 620, 310};

    engine::Ref<engine::GameObject> contents;   // parent of the plates; moved vertically to scroll
    std::string itemTemplate;                   // one list item: a root with the child "Plate"
    engine::Ref<engine::GameObject> prevItem;   // the plate highlighted now
    engine::Ref<engine::GameObject> goCurrent;  // the item of the highlighted plate
    bool autoScroll = false;

    void OnEnable() override;
    void Update() override;

    void ItemDisp();
    static void HighLight(engine::GameObject* goPlate, bool flg);
    void AutoScroll();

    static bool IsMajorStation(std::int32_t number);
};

// The button of a plate: picking it highlights the plate and makes its station the selected one.
class StageListItem : public engine::Component {
public:
    // The list's content object, found by its tag when the first item starts (and again after the scene
    // that held it is gone).
    static engine::Ref<engine::GameObject> content;

    void Start() override;
    void OnSelect();

    static void ResetClassState();
};
