#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Settings a layout group reads from a child.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // < 0: not set
    float preferredHeight = -1;
};

}  // namespace engine::ui
