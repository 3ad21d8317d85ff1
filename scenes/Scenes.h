#pragma once
#include "state/SceneIds.h"

namespace scenes {

// The scene the program starts in.
inline constexpr const char* kFirstScene = SceneId::kTitle;

// Registers every scene and object template of the game.
void RegisterAll();

// The persistent managers (sound, characters, remote settings, ad controllers) a scene needs, created by the first scene
// that finds them missing. The coin wallet is per scene (a later one hands its widgets over).
void EnsurePersistentManagers();

void RegisterMainScene();
void RegisterTitleScene();
void RegisterTemplates();

}  // namespace scenes
