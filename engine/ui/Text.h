#pragma once
#include "engine/ui/TextBase.h"

namespace engine::ui {

// The plain text widget.
class Text : public TextBase {};

}  // namespace engine::ui
