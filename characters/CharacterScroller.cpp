/*
 * Shows a copy of the roster's characters as a carousel, in a line or on a circle, and handles
 * choosing, unlocking and levelling up the centred one. Initialize builds the copies and must run
 * before a drag can move anything, since it fills listCharacter and sets the angle between
 * neighbours. Update then turns pointer drags into movement; on release it picks the nearest copy
 * and starts a snap sequence, which ends by setting that copy turning. The tap handlers act on
 * currentCharacter through its Character record, and scrollOn freezes both dragging and taps while
 * the upgrade dialog is open.
 */
#include "characters/CharacterScroller.h"

#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "characters/CarouselServices.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CoinManager.h"
#include "characters/RunOnly.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "widgets/AlertViewController.h"
#include "text/TextManager.h"

namespace Pomral {

namespace {
using engine::GameObject;
using engine::Vec3;
constexpr float kTwoPi = 2 * engine::kPi;

void SetShown(const engine::Ref<GameObject>& g, bool shown) {
    if (GameObject* o = g.get()) o->SetActive(shown);
}
void SetShown(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
void SetText(engine::ui::TextBase* t, const std::string& s) {
    if (t) t->text = s;
}
void SetText(const engine::Ref<engine::ui::TextBase>& t, const std::string& s) { SetText(t.get(), s); }

// The path may go down several levels, as in "button/PriceText". A null parent gives null, so
// lookups can be chained without a check at each step.
GameObject* Child(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}
engine::ui::TextBase* TextAt(GameObject* parent, std::string_view path) {
    GameObject* g = Child(parent, path);
    return g ? g->GetComponent<engine::ui::TextBase>() : nullptr;
}

// An unknown shader name leaves the copy with the materials it has.
void SetShaderEverywhere(GameObject& copy, std::string_view shaderName) {
    const engine::Shader* shader = engine::Shader::Find(shaderName);
    if (!shader) return;
    for (engine::Renderer* r : copy.GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->materials())
            if (m) m->SetShader(shader);
}

// The layer belongs to each object and is not taken from the parent, so the whole tree is walked.
void SetLayerEverywhere(GameObject& g, int layer) {
    g.layer = layer;
    for (engine::Transform* c : g.transform().children()) SetLayerEverywhere(c->gameObject(), layer);
}

// A display copy must not run, fall or collide: the runner and the physics bodies go, and the runner's
// ground shadow gives way to the carousel's.
void StripForDisplay(GameObject& copy) {
    // The runner and its coupled car's joint (the coupled car would swing wide as the copy turns on its stand:
    // the lead car is shown alone).
    for (RunOnly* part : copy.GetComponents<RunOnly>())
        GameObject::DestroyImmediate(dynamic_cast<engine::Component*>(part));
    for (const char* name : {"BlobShadowProjector_train1", "BlobShadowProjector_train2"})
        if (GameObject* g = Child(&copy, name)) g->SetActive(false);
    if (GameObject* g = Child(&copy, "ShadowCapsule")) g->SetActive(true);
    if (GameObject* g = Child(&copy, "Car")) g->SetActive(false);
    // Joints go before the bodies they tie together. DestroyImmediate is used because the copy is
    // placed and shown in this same frame, while Destroy would wait for the frame's end.
    for (auto* j : copy.GetComponentsInChildren<engine::SpringJoint>(true)) GameObject::DestroyImmediate(j);
    for (auto* b : copy.GetComponentsInChildren<engine::Rigidbody>(true)) GameObject::DestroyImmediate(b);
    for (auto* s : copy.GetComponentsInChildren<engine::SphereCollider>(true)) GameObject::DestroyImmediate(s);
}

Character* RecordOf(GameObject* copy) { return copy ? copy->GetComponent<Character>() : nullptr; }

// Without a wallet the total is 0, so anything with a price counts as out of reach.
std::int32_t WalletTotal() {
    const CoinManager* w = CoinManager::Instance();
    return w ? w->Coins : 0;
}

// Built afresh rather than replaced in place: GCC 12 at -O3 reports a false overlap in the in-place form.
std::string WithLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The data holds a backslash followed by the letter n, two characters, which become one
        // real line break. A backslash at the very end, or before another letter, is kept as it
        // is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// In the default rounding mode halves go to the even number: 0.5 gives 0, 1.5 and 2.5 both give 2.
// NearestIndex and the circle snap must share this rounding, or the character chosen on release
// would differ from the one the circle stops at.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void CharacterScroller::Awake() { TakeOverInstance(this, false); }

// Nothing turns before Initialize has chosen a character. The start function stops an earlier turn
// first, so enabling again does not double the speed.
void CharacterScroller::OnEnable() {
    if (currentCharacter) StartRotateCurrentCharacter();
}

// Corrects by one turn at most, which is enough for steps shorter than a turn: 6.5 becomes about
// 0.217 and -0.1 about 6.183. Exactly 0 and exactly 2π are both left alone, and the circle snap
// relies on the latter.
float CharacterScroller::WrapAngle(float a) {
    if (a > kTwoPi) return a - kTwoPi;
    if (a < 0) return a + kTwoPi;
    return a;
}

// centerPoint is a world position while the copies are moved by localPosition, so layout code has
// to convert it first.
Vec3 CharacterScroller::CenterLocal() const { return transform().InverseTransformPoint(centerPoint); }

// Can be called again to rebuild the carousel from the registry's current choice. With no registry
// or an empty roster it returns before touching anything, so earlier copies stay.
void CharacterScroller::Initialize() {
    CharacterManager* registry = CharacterManager::Instance();
    const int n = registry ? static_cast<int>(registry->characters.size()) : 0;
    if (n == 0) return;
    const int a = std::clamp(registry->CurrentCharacterIndex(), 0, n - 1);

    // centerPoint is overwritten with a world position just below. The configured local value is
    // kept the first time, otherwise a second call would transform a point that is already
    // transformed.
    if (!centerCaptured_) {
        configuredCenter_ = centerPoint;
        centerCaptured_ = true;
    }
    if (!usingDefaultPosition) centerPoint = transform().TransformPoint(configuredCenter_);

    // Under an orthographic camera distance does not change size, so in a line the growth of the
    // centred character comes from its scale alone.
    if (GameObject* camObj = characterScrollerCamera.get())
        if (auto* cam = camObj->GetComponent<engine::Camera>()) cam->orthographic = scrollerStyle == ScrollerStyle::Line;

    // With 8 characters the space is about 0.785 radians; if number 3 is chosen, currentAngle is
    // about 2.356. PlaceOnCircle subtracts it, which puts number 3 at angle 0, the front.
    characterAngleSpace = kTwoPi / static_cast<float>(n);
    currentAngle = characterAngleSpace * static_cast<float>(a);

    StopRotateCurrentCharacter(false);
    // A snap or reset left running would go on moving by distances measured on the old copies, and
    // would end by starting a turn of its own.
    if (snapSequence_) StopSequence(snapSequence_);
    if (resetSequence_) StopSequence(resetSequence_);
    snapSequence_ = resetSequence_ = {};
    // Old copies go at the end of the frame; unparented now, they no longer count as the carousel's.
    std::vector<engine::Transform*> old = transform().children();
    // The loop walks its own copy of the child list, because SetParent changes the list held by
    // the transform. Each old copy is hidden at once, since it still exists until the frame ends.
    for (engine::Transform* c : old) {
        c->SetParent(nullptr, true);
        c->gameObject().SetActive(false);
        GameObject::Destroy(&c->gameObject());
    }
    listCharacter.clear();

    const int layer = engine::LayerMask::NameToLayer("CharacterSelectionUI");
    for (int i = 0; i < n; ++i) {
        const CharacterTemplate& t = registry->characters[static_cast<size_t>(i)];
        GameObject* copy = nullptr;
        {
            // The record must read its stored level and unlock state before the copy is placed.
            engine::BuildScope build;
            copy = GameObject::Instantiate(t.templateName);
            if (!copy) continue;
            if (usingDefaultPosition) centerPoint = copy->transform().position();
            copy->transform().SetPosition(centerPoint);
            copy->transform().SetRotation(engine::Quat::Euler(originalRotation));
            // A template that already carries a Character keeps it; the registry's record is added
            // only where there is none.
            if (!copy->GetComponent<Character>()) copy->AddComponent<Character>(t.record);
        }
        StripForDisplay(*copy);
        if (Character* record = RecordOf(copy)) {
            // The roster index is stored on the copy, because a template that gave no copy is
            // skipped and list positions then no longer match the roster. SelectCharacter hands
            // this number back to the registry.
            record->characterSequenceNumber = i;
            // Awake must have run by now: it puts the identifier in upper case, and the unlock
            // flag is stored under that key. UnlockCharacter later switches the copy to
            // "Standard".
            if (!record->IsUnlocked()) SetShaderEverywhere(*copy, "Unlit/UnlitShadow");
        }
        listCharacter.emplace_back(copy);
        copy->transform().localScale = originalScale;
        copy->transform().SetParent(&transform(), true);
        // The copy already stands at the centre, so a line needs only an offset: with
        // characterSpace 3 and character 2 chosen, character 0 moves to -6 and character 3 to +3.
        if (scrollerStyle == ScrollerStyle::Line)
            copy->transform().localPosition.x += characterSpace * static_cast<float>(i - a);
        else
            PlaceOnCircle(*copy, i);
        if (layer >= 0) SetLayerEverywhere(*copy, layer);
    }
    if (listCharacter.empty()) return;

    // The list may be shorter than the roster, so the index is kept inside it.
    const int centred = std::min(a, static_cast<int>(listCharacter.size()) - 1);
    currentCharacter = listCharacter[static_cast<size_t>(centred)];
    GameObject* cur = currentCharacter.get();
    // The same scale and forward shift that MoveAndScale gives at distance 0, so the first drag
    // starts without a jump in the centred character.
    cur->transform().localScale = originalScale * maxScale;
    if (scrollerStyle == ScrollerStyle::Line) cur->transform().localPosition.z += moveForwardAmount;

    // Cleared so that Update sees a difference from currentCharacter and sets the buttons for the
    // first character.
    lastCurrentCharacter = nullptr;
    StartRotateCurrentCharacter();
    ChangePlayBtnState();
}

// Angle 0 is the front, on the negative z side of the centre, and angles grow towards positive x.
// With 4 characters and currentAngle 0, number 1 has theta π/2 and stands one radius to the side.
void CharacterScroller::PlaceOnCircle(GameObject& copy, int i) {
    const float theta = characterAngleSpace * static_cast<float>(i) - currentAngle;
    copy.transform().localPosition =
        CenterLocal() + Vec3{std::sin(theta) * characterScrollerRadius, 0, -std::cos(theta) * characterScrollerRadius};
}

void CharacterScroller::Update() {
    if (!scrollOn) return;
    const auto now = static_cast<float>(engine::Time::time);
    const engine::Vec2 pointer = engine::Input::mousePosition();
    const Vec3 here{pointer.x, pointer.y, 0};
    if (engine::Input::GetMouseButtonDown(0)) {
        startPos = here;
        startTime = now;
        hasMoved = false;
    } else if (engine::Input::GetMouseButton(0)) {
        endPos = here;
        endTime = now;
        // Measured from the last point that moved the carousel, not from the press. Movements
        // below the threshold leave startPos alone, so a slow drag adds up until it counts.
        const float dx = endPos.x - startPos.x;
        // With the game's clock stopped there is no speed to take from the drag.
        if (std::fabs(dx) >= swipeThresholdX && endTime > startTime) {
            hasMoved = true;
            if (isCurrentCharacterRotating) StopRotateCurrentCharacter(true);
            const float speed = std::fabs(dx) / (endTime - startTime);
            const float direction = dx > 0 ? 1.0f : -1.0f;
            // A drag of 50 pixels in 0.1 s is a speed of 500; with scrollSpeedFactor 1 and a frame
            // of 0.02 s, move is 500 / 10 * 0.02 = 1. A line shifts by that 1, a circle by a fifth
            // of the space between neighbours. The angle takes the opposite sign, because a
            // falling currentAngle carries the copies towards positive x, the same way as the
            // line.
            const float move = speed / 10 * direction * scrollSpeedFactor * engine::Time::deltaTime;
            currentAngle = WrapAngle(currentAngle + move * characterAngleSpace / -5);
            for (size_t i = 0; i < listCharacter.size(); ++i) {
                GameObject* copy = listCharacter[i].get();
                if (!copy) continue;
                if (scrollerStyle == ScrollerStyle::Line)
                    MoveAndScale(*copy, {move, 0, 0});
                else
                    MoveAndScaleCircleVer(*copy, static_cast<int>(i));
            }
            startPos = endPos;
            startTime = endTime;
        }
    } else if (engine::Input::GetMouseButtonUp(0) && hasMoved) {
        hasMoved = false;
        // The old choice is noted before the new one replaces it, since EndSnap and the button
        // update below compare the two. A press without a drag leaves hasMoved false and never
        // snaps.
        lastCurrentCharacter = currentCharacter;
        const int nearest = NearestIndex();
        if (nearest >= 0) currentCharacter = listCharacter[static_cast<size_t>(nearest)];
        StartSnap();
        ChangePlayBtnState();
    }

    if (CoinManager* wallet = CoinManager::Instance()) SetText(totalCoins, std::to_string(wallet->Coins));
    // Read again each frame, so an unlock or a new total shows without anyone having to announce
    // it.
    RefreshTexts();
    if (currentCharacter.get() != lastCurrentCharacter.get()) SetButtons();
}

void CharacterScroller::RefreshTexts() {
    const Character* record = CurrentRecord();
    if (!record) return;
    SetText(descriptionText, record->description.value_or(""));
    // Cleared first, so a locked character does not keep the ability text of the one shown before
    // it.
    SetText(descriptionText2, "");
    SetText(abilityText, "");
    if (record->IsUnlocked()) {
        SetShown(AbilityTextPanel, true);
        SetText(abilityText, WithLineBreaks(record->abilityText.value_or("")));
    } else {
        SetShown(AbilityTextPanel, false);
    }
    if (record->isFree) {
        SetText(priceText, "");
        SetText(priceText2, "");
        if (priceText) SetShown(&priceText->gameObject(), false);
        SetShown(priceImg, false);
    } else {
        if (priceText) SetShown(&priceText->gameObject(), true);
        SetText(priceText, std::to_string(record->price));
        SetText(priceText2, std::to_string(record->price));
        SetShown(priceImg, true);
    }
}

// Shows at most one of the three buttons. Ownership is tested first, so an unlocked character can
// be selected even if its price marks it as not for sale; a locked one of that kind gets no button
// at all.
void CharacterScroller::SetButtons() {
    const Character* record = CurrentRecord();
    if (!record) return;
    bool select = false, unlock = false, lock = false;
    if (record->IsUnlocked())
        select = true;
    else if (record->price == Character::kNotForSale)
        ;
    else if (WalletTotal() >= record->price)
        unlock = true;
    else
        lock = true;
    SetShown(selectButon, select);
    SetShown(unlockButton, unlock);
    SetShown(lockButton, lock);
}

// Null before Initialize or once the copy is gone; callers have to check.
Character* CharacterScroller::CurrentRecord() const { return RecordOf(currentCharacter.get()); }

int CharacterScroller::NearestIndex() const {
    const int n = static_cast<int>(listCharacter.size());
    if (n == 0) return -1;
    if (scrollerStyle == ScrollerStyle::Circle) {
        // Just under a full turn the division rounds up to n, which is the first character again:
        // with 8 characters, 6.1 / 0.785 is about 7.77, rounds to 8 and becomes 0.
        int index = RoundHalfEven(currentAngle / characterAngleSpace);
        if (index < 0) index = n - 1;
        if (index > n - 1) index = 0;
        return index;
    }
    // Copies that no longer exist are passed over, and on equal distance the lower index wins. The
    // result stays -1 if none is left.
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        const GameObject* copy = listCharacter[static_cast<size_t>(i)].get();
        if (!copy) continue;
        const float d = engine::Distance(copy->transform().position(), centerPoint);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void CharacterScroller::MoveAndScale(GameObject& copy, Vec3 move) {
    engine::Transform& t = copy.transform();
    t.localPosition += move;
    const Vec3 centre = CenterLocal();
    const float d = std::fabs(t.localPosition.x - centre.x);
    const float half = characterSpace * 0.5f;
    // k falls from 1 at the centre to 0 half a space away: with characterSpace 4, a copy 1 unit
    // off has k 0.5, halfway between the two scales and halfway forward. With a space of 0 this
    // branch is not entered, so there is no division by zero.
    if (d < half) {
        const float k = 1 - d / half;
        t.localScale = originalScale * engine::Lerp(minScale, maxScale, k);
        t.localPosition.z = centre.z + engine::Lerp(0, moveForwardAmount, k);
    } else {
        t.localScale = originalScale * minScale;
        t.localPosition.z = centre.z;
    }
}

void CharacterScroller::MoveAndScaleCircleVer(GameObject& copy, int i) {
    PlaceOnCircle(copy, i);
    const Vec3 dir = (copy.transform().localPosition - CenterLocal()).Normalized();
    // Rounding can carry the dot product of two unit vectors slightly past 1, where acos gives
    // NaN; the clamp prevents that.
    const float cosA = std::clamp(engine::Dot(dir, Vec3{0, 0, -1}), -1.0f, 1.0f);
    const float a = std::acos(cosA);
    const float half = characterAngleSpace * 0.5f;
    copy.transform().localScale =
        a < half ? originalScale * engine::Lerp(minScale, maxScale, 1 - a / half) : originalScale * minScale;
}

void CharacterScroller::StartSnap() {
    // A snap still gliding from the last release would add its remaining distance to the new one and leave
    // the centred character off centre.
    if (snapSequence_) StopSequence(snapSequence_);
    snapSequence_ = {};
    if (scrollerStyle == ScrollerStyle::Line) {
        GameObject* cur = currentCharacter.get();
        if (!cur) return;
        // The signed distance the chosen copy still has to travel; the whole row moves by it.
        snapSequence_ = StartSequence(SnapAndRotate(CenterLocal().x - cur->transform().localPosition.x));
    } else {
        snapSequence_ = StartSequence(SnapAndRotateCircleVer());
    }
}

void CharacterScroller::EndSnap() {
    // After a drag the turn has been stopped, so it starts again even if the same character came
    // back to the centre. A turn already running on that character is left alone.
    if (currentCharacter.get() != lastCurrentCharacter.get() || !isCurrentCharacterRotating)
        StartRotateCurrentCharacter();
}

engine::Sequence CharacterScroller::SnapAndRotate(float snapDistance) {
    MyGame::SoundManager::SEPlayTick();
    // The speed follows from the distance, so a snap takes about snapTime however far it goes: 3
    // units in 0.3 s is 10 per second, or 0.2 in a frame of 0.02 s. A distance of 0 skips the loop
    // and still reaches EndSnap.
    const float speed = std::fabs(snapDistance) / snapTime;
    float moved = 0;
    while (std::fabs(moved) < std::fabs(snapDistance)) {
        const float remaining = snapDistance - moved;
        float step = speed * (snapDistance > 0 ? 1.0f : -1.0f) * engine::Time::deltaTime;
        if (std::fabs(step) > std::fabs(remaining)) step = remaining;
        for (auto& ref : listCharacter)
            if (GameObject* copy = ref.get()) MoveAndScale(*copy, {step, 0, 0});
        moved += step;
        // Leaves before waiting, so the turn starts in the same frame as the last step.
        if (std::fabs(moved) >= std::fabs(snapDistance)) break;
        co_await engine::NextFrame{};
    }
    EndSnap();
}

engine::Sequence CharacterScroller::SnapAndRotateCircleVer() {
    // May be a full 2π rather than 0: with 8 characters, 6.1 snaps forward to 6.283 instead of
    // running back round the circle. WrapAngle keeps exactly 2π, and NearestIndex reads it as the
    // first character.
    const float target = characterAngleSpace * static_cast<float>(RoundHalfEven(currentAngle / characterAngleSpace));
    MyGame::SoundManager::SEPlayTick();
    while (std::fabs(currentAngle - target) > 0.01f) {
        const float remaining = target - currentAngle;
        // The step is a share of what remains, so the snap slows towards its end. With 8
        // characters, a snapTime of 0.2 and a frame of 0.02 s the share is about 0.785. Such steps
        // need not land exactly, hence the 0.01 tolerance.
        float step = engine::Time::deltaTime * remaining / snapTime * 10 * characterAngleSpace;
        // Never past the target: an overshoot grows with fewer characters (it diverges below four) and, next
        // to 2π, wraps to the far side of the circle.
        if (std::fabs(step) > std::fabs(remaining)) step = remaining;
        currentAngle = WrapAngle(currentAngle + step);
        for (size_t i = 0; i < listCharacter.size(); ++i)
            if (GameObject* copy = listCharacter[i].get()) MoveAndScaleCircleVer(*copy, static_cast<int>(i));
        if (std::fabs(currentAngle - target) <= 0.01f) break;
        co_await engine::NextFrame{};
    }
    EndSnap();
}

void CharacterScroller::StartRotateCurrentCharacter() {
    if (rotateSequence_) StopSequence(rotateSequence_);
    rotateSequence_ = {};
    if (!currentCharacter) return;
    rotateSequence_ = StartSequence(CRRotateCharacter(currentCharacter));
    isCurrentCharacterRotating = true;
}

// With resetRotation the copy glides back to its original rotation, as when a drag begins;
// Initialize passes false because the copy is about to be destroyed.
void CharacterScroller::StopRotateCurrentCharacter(bool resetRotation) {
    if (rotateSequence_) StopSequence(rotateSequence_);
    rotateSequence_ = {};
    isCurrentCharacterRotating = false;
    if (resetRotation && currentCharacter) {
        if (resetSequence_) StopSequence(resetSequence_);
        resetSequence_ = StartSequence(CRResetCharacterRotation(currentCharacter));
    }
}

// Runs until it is stopped or the copy is gone. The reference is looked up again each frame,
// because the copy may be destroyed during the wait.
engine::Sequence CharacterScroller::CRRotateCharacter(engine::Ref<GameObject> copy) {
    while (GameObject* g = copy.get()) {
        g->transform().Rotate({0, rotateSpeed * engine::Time::deltaTime, 0});
        co_await engine::NextFrame{};
    }
}

engine::Sequence CharacterScroller::CRResetCharacterRotation(engine::Ref<GameObject> copy) {
    GameObject* g = copy.get();
    if (!g) co_return;
    const Vec3 start = g->transform().eulerAngles();
    const Vec3 end = originalRotation;
    // The time follows from the y angle alone: 90 degrees at a resetRotateSpeed of 180 takes 0.5
    // s. With no difference the duration is 0 and the loop is skipped, so nothing is divided by
    // zero.
    const float duration = std::fabs(end.y - start.y) / resetRotateSpeed;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime;
        const float t = std::min(elapsed / duration, 1.0f);
        g = copy.get();
        if (!g) co_return;
        g->transform().SetEulerAngles(start + (end - start) * t);
        if (elapsed >= duration) break;
        co_await engine::NextFrame{};
    }
}

// Besides the display, this sets what a tap does: StartGameOrUnlockCharacter reads whether
// tapToPlayText is active. It must therefore run after a change of character, ownership or coins.
void CharacterScroller::ChangePlayBtnState() {
    Character* record = CurrentRecord();
    if (!record) return;
    if (record->IsUnlocked()) {
        SetShown(tapToPlayText, true);
        SetShown(AbilityHP, true);
        SetShown(tapToUnlockText, false);
        SetShown(notEnoughCoins, false);
        SetShown(price, false);
        SetShown(lockCharacterImage, false);
        SetAbilityGauge(AbilityHP.get(), record->GetHpLevel());
        return;
    }
    SetShown(AbilityHP, false);
    SetShown(tapToPlayText, false);
    SetShown(price, true);
    // The same comparison as in Character::Unlock, so having exactly the price is enough in both
    // places.
    const bool short_ = WalletTotal() < record->price;
    SetShown(lockCharacterImage, short_);
    SetShown(notEnoughCoins, short_);
    SetShown(tapToUnlockText, !short_);
}

void CharacterScroller::StartGameOrUnlockCharacter() {
    // While the upgrade dialog is open the carousel is frozen, its buttons too.
    if (!scrollOn || !currentCharacter) return;
    GameObject* play = tapToPlayText.get();
    if (play && play->activeSelf()) {
        SelectCharacter();
    } else {
        UnlockCharacter();
        // Also needed when the unlock was refused, as UnlockCharacter refreshes the display only
        // on success.
        ChangePlayBtnState();
    }
}

void CharacterScroller::SelectCharacter() {
    Character* record = CurrentRecord();
    CharacterManager* registry = CharacterManager::Instance();
    if (!record || !registry) return;
    // Setting the index also sets the identifier, and the identifier is what Save writes, so the
    // order matters.
    registry->SetCurrentCharacterIndex(record->characterSequenceNumber);
    registry->Save();
    if (CarouselServices::CloseCarouselAndRespawn) CarouselServices::CloseCarouselAndRespawn();
    MyGame::SoundManager::SEPlayOpen();
}

void CharacterScroller::UnlockCharacter() {
    Character* record = CurrentRecord();
    if (!record) return;
    // Not for sale, whatever the wallet holds: its buttons are hidden, and a call from anywhere else is
    // refused here too.
    if (!record->IsUnlocked() && record->price == Character::kNotForSale) return;
    // Unlock checks the wallet, takes the coins and saves. It also returns true for a character
    // already owned, without charging again.
    if (!record->Unlock()) return;
    SetShaderEverywhere(*currentCharacter, "Standard");
    SetShown(unlockButton, false);
    SetShown(selectButon, true);
    ChangePlayBtnState();
    MyGame::SoundManager::SEPlayUnlock();
}

void CharacterScroller::SetAbilityGauge(GameObject* go, std::int32_t level) {
    if (!go) return;
    SetText(TextAt(go, "TextLevel"), std::to_string(level));
    GameObject* button = Child(go, "button");
    GameObject* buttonLock = Child(go, "buttonLock");
    GameObject* priceMax = Child(go, "PriceMax");
    if (level == kMaxLevel) {
        SetText(TextAt(go, "button/PriceText"), "-");
        SetShown(button, false);
        SetShown(buttonLock, false);
        SetShown(priceMax, true);
    } else {
        const Character* record = CurrentRecord();
        // The button offers the next level: with the default table, a character at level 2 sees
        // the price of level 3, which is 300.
        const std::int32_t p = record ? record->GetHpPrice(level + 1) : 0;
        SetText(TextAt(go, "button/PriceText"), std::to_string(p));
        SetText(TextAt(go, "buttonLock/PriceText"), std::to_string(p));
        SetShown(priceMax, false);
        if (WalletTotal() < p) {
            SetShown(button, false);
            SetShown(buttonLock, true);
        } else {
            SetShown(button, true);
            SetShown(buttonLock, false);
            if (auto* anim = button ? button->GetComponent<engine::Animation>() : nullptr)
                anim->SetEnabled(level == 1 && record && record->characterSequenceNumber == 0);
        }
    }
    if (GameObject* gauge = Child(go, "Gauge")) {
        auto& rt = engine::ui::RectTransform::Of(*gauge);
        rt.SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, kGaugeUnitsPerLevel * static_cast<float>(level));
    }
}

void CharacterScroller::OnConfirmDialog(int /*index*/) {
    // One dialog at a time: a second tap on the level button, in the same frame or behind the dialog, would
    // open a second dialog whose OK pays again.
    if (!scrollOn) return;
    scrollOn = false;
    MyGame::SoundManager::SEPlayOpen();
    // The dialog's callbacks may run after the carousel is gone, so they hold a reference that can
    // be checked instead of a bare this.
    engine::Ref<CharacterScroller> self(this);
    AlertViewOptions options;
    options.cancelButtonTitle = "Cancel";
    options.cancelButtonDelegate = [self] {
        if (CharacterScroller* s = self.get()) s->scrollOn = true;
        MyGame::SoundManager::SEPlayClose();
    };
    options.okButtonTitle = "OK";
    options.okButtonDelegate = [self] {
        if (CharacterScroller* s = self.get()) {
            s->scrollOn = true;
            s->LevelUpHp();
        }
    };
    std::string message;
    if (auto it = TextManager::sDictionary.find("CONFIRM_UPGRADE"); it != TextManager::sDictionary.end())
        message = it->second;
    // If no dialog opened, neither callback will come to lift the freeze, so it is lifted here.
    if (!AlertViewController::Show("LIFE", message, options)) scrollOn = true;
}

void CharacterScroller::LevelUpHp() {
    Character* record = CurrentRecord();
    if (!record) return;
    const std::int32_t level = record->GetHpLevel();
    // Never past the top level, never on credit: the gauge's button is the only other guard, and a
    // dialog confirmed after the coins went elsewhere must not pay.
    if (level >= kMaxLevel || WalletTotal() < record->GetHpPrice(level + 1)) return;
    record->SetHpLevel(level + 1);
    // Drawn after the coins are taken, so the next level's button is judged by the reduced total.
    SetAbilityGauge(AbilityHP.get(), level + 1);
    if (GameObject* effect = Child(AbilityHP.get(), "Effect"))
        if (auto* anim = effect->GetComponent<engine::Animation>()) anim->Play();
    MyGame::SoundManager::SEPlayUnlock();
}

void CharacterScroller::OnAdButton() {
    if (!CarouselServices::RequestRewardedAd) return;
    engine::Ref<CharacterScroller> self(this);
    // Taken here, on the calling thread, because the callback may run on another one.
    engine::Engine* world = &engine::Engine::Current();
    // The reward may arrive from the ad service's own thread: the frame hands it the coins.
    CarouselServices::RequestRewardedAd([self, world] {
        world->Post([self] {
            // The coins are paid even if the carousel has gone by then; only the display refresh
            // depends on it. That refresh matters because the new total may now cover an unlock or
            // a level.
            if (CoinManager* wallet = CoinManager::Instance()) {
                wallet->AddCoins(kAdCoins);
                engine::Preferences::Save();
            }
            if (CharacterScroller* s = self.get()) s->ChangePlayBtnState();
        });
    });
}

}  // namespace Pomral
