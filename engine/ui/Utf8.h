#pragma once
#include "engine/core/Utf8.h"

namespace engine::ui {

// Layout and drawing decode text with the engine's one strict UTF-8 reader.
using Utf8 = engine::Utf8;

}  // namespace engine::ui
