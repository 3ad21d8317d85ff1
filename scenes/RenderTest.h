#pragma once

namespace scenes {

// Registers "RenderTest": the renderer's visual check. Lit boxes casting shadows on a ground, one object
// for every built-in shader, fog over the far end (F switches it between clear and thick), Japanese and
// English text on the canvas and on a station plate in the world, and a button that plays a sound.
void RegisterRenderTestScene();

// How often the scene's sound button has been pressed in this world.
int RenderTestSoundPresses();

}  // namespace scenes
