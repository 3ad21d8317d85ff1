#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Trevik::Kelvor {

// A dark plate drawn behind a text that floats over the world: shown while the text's object is active and
// gone with it. The plate is a sibling created before the text, so it draws under it; the text keeps its
// own object (the game switches and fades that one).
class BackPlate : public engine::Component {
public:
    engine::Ref<engine::GameObject> plate;

    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool on) {
        if (plate) plate->SetActive(on);
    }
};

}  // namespace Trevik::Kelvor
