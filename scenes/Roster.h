#pragma once
#include <vector>

#include "characters/CharacterManager.h"

namespace scenes {

// The runner characters in registry order, each with its object template's name and record.
const std::vector<Pomral::CharacterTemplate>& Roster();

}  // namespace scenes
