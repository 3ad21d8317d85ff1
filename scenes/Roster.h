#pragma once
#include <memory>
#include <vector>

#include "characters/CharacterManager.h"

namespace engine {
class Mesh;
}

namespace scenes {

// The runner characters in registry order, each with its object template's name and record.
const std::vector<Pomral::CharacterTemplate>& Roster();

// The name a player reads for roster character `index`, in the display language ("ひかり", "Hikari").
const char* TrainName(size_t index);

// The train of roster character `index`, nose to nose along x, wheels at y = 0: built once, shared by every
// copy of the character (in the run, on the title screen and in the carousel).
std::shared_ptr<engine::Mesh> CharacterModelMesh(size_t index);
// The car coupled behind that train, built and shared the same way, and how far behind the train's middle
// the car's middle runs.
std::shared_ptr<engine::Mesh> CharacterCarMesh(size_t index);
float CharacterCarSpacing(size_t index);

}  // namespace scenes
