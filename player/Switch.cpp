#include "player/Switch.h"

#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "runstate/RunTally.h"

namespace Trevik::Kelvor {

void Switch::ObjectPicked() {
    status = 0;
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    MyGame::SoundManager::SEPlayCorrect();
    RunTally::pickedSwitch += 1;
    StartSequence(SwitchAction());
}

engine::Sequence Switch::SwitchAction() {
    // A switch whose linked object is missing opens nothing; the content check reports it.
    if (engine::GameObject* obj = openObj.get()) obj->SetActive(false);
    co_await engine::NextFrame{};
}

}  // namespace Trevik::Kelvor
