#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class CameraBrain;
class VirtualCamera;

// The active virtual cameras and the brains of the current world.
class VirtualCameraRegistry {
public:
    static VirtualCameraRegistry& Get();

    const std::vector<VirtualCamera*>& active() const { return active_; }
    const std::vector<CameraBrain*>& brains() const { return brains_; }

    // The active camera a brain whose camera sees `layerMask` shows: highest priority, then the one
    // activated last. Null when there is none.
    VirtualCamera* Best(uint32_t layerMask) const;
    // Updates every active camera not yet updated this frame.
    void UpdateAll(float dt);

    void Activate(VirtualCamera* v);
    void Deactivate(VirtualCamera* v);
    void Add(CameraBrain* b) { brains_.push_back(b); }
    void Remove(CameraBrain* b);

private:
    std::vector<VirtualCamera*> active_;
    std::vector<CameraBrain*> brains_;
    uint64_t nextStamp_ = 1;
};

}  // namespace engine
