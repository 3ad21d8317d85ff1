#pragma once

// The game's scenes, by the names they are registered and loaded under. The names are also what a report's
// "scene", the command line's --scene and a run's level name say, so they never change.
namespace SceneId {

inline constexpr const char* kTitle = "TitleScene";  // the title screen, the menus and the carousel
inline constexpr const char* kMain = "MainScene";    // one run
inline constexpr const char* kRenderTest = "RenderTest";      // the renderer's visual check
inline constexpr const char* kCarouselTest = "CarouselTest";  // the character carousel alone

}  // namespace SceneId
