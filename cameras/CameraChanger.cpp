/*
 * Switches the run between virtual cameras by priority, sends the shake impulse, and holds two
 * per-frame helpers: one refits a vertical field of view to the screen's shape, the other slides
 * an object after the first runner. ManageVirtualCamera looks up the current map entry and hands
 * its position to CameraChange, which does the switching. The runner and the impulse source both
 * come from the current RunCourse; without one, the shake does nothing and the slide returns to
 * its base.
 */
#include "cameras/CameraChanger.h"

#include <cmath>

#include "access/Comfort.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Core.h"
#include "engine/input/Screen.h"
#include "engine/ui/Animation.h"
#include "player/PlayableCharacter.h"
#include "runstate/RunState.h"
#include "runstate/RunCourse.h"

void CameraChanger::Awake() {
    // The newest changer wins: the one of an older scene goes.
    if (CameraChanger* old = Instance(); old && old != this) engine::GameObject::DestroyImmediate(&old->gameObject());
    ClaimInstance(this, false);
}

void CameraChanger::CameraChange(CamPos pos) {
    // All six drop to 0 before one is raised, so None, an unknown value or an unset camera leaves
    // none of them live and live_ at None.
    for (auto* cam : {&_cameraL, &_cameraR, &_cameraCenter, &_cameraTop, &_cameraAround, &_cameraTunnel})
        if (*cam) (*cam)->Priority = 0;
    if (_cameraAround)
        if (auto* anim = _cameraAround->gameObject().GetComponent<engine::Animation>()) anim->Stop();
    live_ = CamPos::None;
    engine::Ref<engine::VirtualCamera>* chosen = nullptr;
    switch (pos) {
        case CamPos::L: chosen = &_cameraL; break;
        case CamPos::R: chosen = &_cameraR; break;
        case CamPos::Center: chosen = &_cameraCenter; break;
        case CamPos::Top: chosen = &_cameraTop; break;
        case CamPos::Tunnel: chosen = &_cameraTunnel; break;
        case CamPos::Around: chosen = &_cameraAround; break;
        default: return;
    }
    if (!*chosen) return;
    (*chosen)->Priority = kLivePriority;
    live_ = pos;
    if (pos != CamPos::Around) return;
    // The target is set again on each switch to Around; with no character, the camera keeps the
    // targets it had.
    if (auto* lm = Trevik::Kelvor::RunCourse::Current(); lm && !lm->CurrentPlayableCharacters.empty())
        if (auto* pc = lm->CurrentPlayableCharacters.front().get()) {
            _cameraAround->LookAt = &pc->gameObject();
            _cameraAround->Follow = &pc->gameObject();
        }
    _cameraAround->OrbitHeadingBias = -180;
    if (auto* anim = _cameraAround->gameObject().GetComponent<engine::Animation>()) anim->Play();
}

void CameraChanger::ManageVirtualCamera() {
    auto* gm = Trevik::Kelvor::RunState::Current();
    if (!gm || !PanelCamPos) return;
    // An entry without a position leaves the present camera as it is.
    if (const std::optional<CamPos> pos = PanelCamPos(gm->currentMapIndex)) CameraChange(*pos);
}

void CameraChanger::Shake() {
    // Reduce motion keeps none of the shake: no impulse at all rather than one of strength 0.
    const float motion = MyGame::Comfort::Current().motion;
    if (motion <= 0) return;
    if (auto* lm = Trevik::Kelvor::RunCourse::Current())
        if (auto* source = lm->CourseObject().GetComponent<engine::ImpulseSource>()) source->GenerateImpulse(motion);
}

float CameraChanger::ShakeAmplitude() {
    const float motion = MyGame::Comfort::Current().motion;
    if (motion <= 0) return 0;
    if (auto* lm = Trevik::Kelvor::RunCourse::Current())
        if (auto* source = lm->CourseObject().GetComponent<engine::ImpulseSource>())
            return source->defaultVelocity.Length() * source->definition.amplitudeGain * motion;
    return 0;
}

float HorizontalFOVFitter::FitVertical(float baseFov, engine::Vec2 baseAspect, float screenAspect) {
    constexpr float kDeg2Rad = 0.017453292f, kRad2Deg = 57.29578f;
    // Goes from vertical to horizontal angle and back through half-angle tangents. 88 degrees at
    // 1080x1920 is about 57 across; keeping that on a screen of aspect 0.5 takes about 94.7
    // vertically.
    float h = 2 * std::atan(std::tan(baseFov * kDeg2Rad / 2) * (baseAspect.x / baseAspect.y));
    return 2 * std::atan(std::tan(h / 2) / screenAspect) * kRad2Deg;
}

void HorizontalFOVFitter::Update() {
    if (!_camera) return;
    if (_isDisable) {
        if (_camera->Lens.FieldOfView != _baseFieldOfView) _camera->Lens.FieldOfView = _baseFieldOfView;
        return;
    }
    float a = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    _camera->Lens.FieldOfView = FitVertical(_baseFieldOfView, _baseAspect, a);
}

// Update rebuilds the position from this base, so it has to be recorded before the first slide.
void LaneFollow::Start() { base_ = transform().localPosition; }

void LaneFollow::Update() {
    float target = 0;
    if (auto* lm = Trevik::Kelvor::RunCourse::Current(); lm && !lm->CurrentPlayableCharacters.empty())
        if (Trevik::Kelvor::PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get())
            target = pc->transform().position().z * Share;
    const float dt = engine::Time::deltaTime;
    // A long frame lands on the target instead of overshooting it.
    const float k = Smoothing > 0 ? 1 - std::exp(-dt / Smoothing) : 1;
    // With Smoothing 0.06, one frame of 0.06 s closes about 63% of the gap to a still target, and
    // two of 0.03 s close the same share, so the frame rate doesn't change the pace.
    offset_ += (target - offset_) * k;
    transform().localPosition = base_ + engine::Vec3{0, 0, offset_};
}
