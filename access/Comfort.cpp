/*
 * Keeps one process-wide copy of the comfort settings, which Current refills through Reload when
 * it is out of date.
 */
#include "access/Comfort.h"

#include "engine/core/ProcessState.h"
#include "state/AccessSettings.h"

namespace MyGame {

namespace {
ComfortLook look;
bool loaded = false;
const bool registered = engine::ProcessState::Register("Comfort", [] {
    look = ComfortLook{};
    loaded = false;
});
}  // namespace

void Comfort::Reload() {
    look.reduceMotion = AccessSettings::ReduceMotion();
    look.highContrast = AccessSettings::HighContrast();
    look.colorSafe = AccessSettings::ColorSafe();
    look.motion = AccessSettings::MotionFactor();
    look.textScale = AccessSettings::HudTextScale();
    look.revision = AccessSettings::Revision();
    loaded = true;
}

const ComfortLook& Comfort::Current() {
    // A fresh look has revision 0, which the settings' own revision may equal, so loaded is tested
    // as well.
    if (!loaded || look.revision != AccessSettings::Revision()) Reload();
    return look;
}

}  // namespace MyGame
