#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Singleton.h"

namespace engine::ui {
class TextBase;
}

namespace Pomral {

class Character;

enum class ScrollerStyle : std::int32_t { Line = 0, Circle = 1 };

// The character carousel: a copy of every character on a line or around a circle, dragged sideways; the
// one nearest the centre glides in and spins. Below it the centred character's texts, price, "LIFE" gauge
// and the play / unlock buttons. The newest carousel is the one that counts: an older one goes.
class CharacterScroller : public engine::Component, public engine::SingleInstance<CharacterScroller> {
public:
    static constexpr float kGaugeUnitsPerLevel = 45;
    static constexpr std::int32_t kMaxLevel = 5;
    static constexpr std::int32_t kAdCoins = 50;

    // ---- settings ----
    ScrollerStyle scrollerStyle = ScrollerStyle::Line;
    engine::Ref<engine::GameObject> characterScrollerCamera;
    float minScale = 1;
    float maxScale = 1.5f;
    float characterSpace = 3;
    float moveForwardAmount = 2;
    float characterScrollerRadius = 100;
    float swipeThresholdX = 5;
    float scrollSpeedFactor = 0.25f;
    float snapTime = 0.3f;
    float rotateSpeed = 30;
    float resetRotateSpeed = 180;
    bool usingDefaultPosition = true;
    engine::Vec3 centerPoint{};
    engine::Vec3 originalScale{1, 1, 1};
    engine::Vec3 originalRotation{};

    // ---- widgets ----
    engine::Ref<engine::ui::TextBase> totalCoins, descriptionText, descriptionText2, abilityText;
    engine::Ref<engine::GameObject> AbilityTextPanel;
    engine::Ref<engine::ui::TextBase> priceText, priceText2;
    engine::Ref<engine::GameObject> priceImg;
    engine::Ref<engine::GameObject> selectButon, unlockButton, lockButton;
    engine::Ref<engine::GameObject> tapToPlayText, tapToUnlockText, notEnoughCoins, lockCharacterImage, price;
    engine::Ref<engine::GameObject> AbilityHP;

    // ---- state ----
    std::vector<engine::Ref<engine::GameObject>> listCharacter;
    engine::Ref<engine::GameObject> currentCharacter, lastCurrentCharacter;
    float characterAngleSpace = 0;
    float currentAngle = 0;
    engine::Vec3 startPos{}, endPos{};
    float startTime = 0, endTime = 0;
    bool hasMoved = false;
    bool isCurrentCharacterRotating = false;
    bool scrollOn = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override { ReleaseInstance(this); }

    void Initialize();
    void StartGameOrUnlockCharacter();
    void SelectCharacter();
    void UnlockCharacter();
    void ChangePlayBtnState();
    void SetAbilityGauge(engine::GameObject* go, std::int32_t level);
    void OnConfirmDialog(int index);
    void LevelUpHp();
    void StartRotateCurrentCharacter();
    void StopRotateCurrentCharacter(bool resetRotation);

    // What a release after a drag does: the nearest copy glides (or turns) into the centre.
    void StartSnap();
    // The rewarded ad of the carousel's ad button: 50 coins, then the play / unlock state again.
    void OnAdButton();

    // The record of the centred copy, or none.
    Character* CurrentRecord() const;
    // Index of the copy nearest the centre, by the style's rule.
    int NearestIndex() const;
    engine::Vec3 CenterLocal() const;

private:
    void MoveAndScale(engine::GameObject& copy, engine::Vec3 move);
    void MoveAndScaleCircleVer(engine::GameObject& copy, int i);
    void PlaceOnCircle(engine::GameObject& copy, int i);
    void SetButtons();
    void RefreshTexts();
    static float WrapAngle(float a);
    engine::Sequence SnapAndRotate(float snapDistance);
    engine::Sequence SnapAndRotateCircleVer();
    engine::Sequence CRRotateCharacter(engine::Ref<engine::GameObject> copy);
    engine::Sequence CRResetCharacterRotation(engine::Ref<engine::GameObject> copy);
    void EndSnap();

    engine::SequenceHandle rotateSequence_, resetSequence_, snapSequence_;
    // The configured centre as the scene gave it (carousel space when not using the templates' position):
    // every opening takes it into world space afresh, so the centre does not drift.
    engine::Vec3 configuredCenter_{};
    bool centerCaptured_ = false;
};

}  // namespace Pomral
