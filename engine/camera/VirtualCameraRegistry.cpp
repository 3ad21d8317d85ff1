/*
 * Keeps a list of the virtual cameras now active, stamps each activation with a rising number, and
 * uses priority and then stamp to pick the camera that a brain shows.
 */
#include "engine/camera/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"

namespace engine {

VirtualCameraRegistry& VirtualCameraRegistry::Get() { return Engine::Current().Service<VirtualCameraRegistry>(); }

VirtualCamera* VirtualCameraRegistry::Best(uint32_t layerMask) const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : active_) {
        if ((layerMask & LayerMask::Bit(v->gameObject().layer)) == 0) continue;
        // Equal priorities go to the larger stamp: at priority 10 with stamps 3 and 5, the camera
        // stamped 5 wins.
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

void VirtualCameraRegistry::UpdateAll(float dt) {
    // By index: an update may not add cameras, but be safe if a target's callback does.
    for (size_t i = 0; i < active_.size(); ++i) {
        VirtualCamera* v = active_[i];
        if (v->lastUpdateFrame() == Time::frameCount) continue;
        v->UpdateState(dt);
    }
}

void VirtualCameraRegistry::Activate(VirtualCamera* v) {
    if (std::find(active_.begin(), active_.end(), v) == active_.end()) active_.push_back(v);
    // Stamped even when already listed, so activating a camera again puts it ahead of others of
    // its priority without a second entry.
    v->activationStamp_ = nextStamp_++;
}

void VirtualCameraRegistry::Deactivate(VirtualCamera* v) { std::erase(active_, v); }
void VirtualCameraRegistry::Remove(CameraBrain* b) { std::erase(brains_, b); }

}  // namespace engine
