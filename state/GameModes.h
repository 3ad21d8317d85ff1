/*
 * Names the play modes as 32-bit enumerations whose numbers are written out, so reordering the
 * names does not change their values.
 */
#pragma once
#include <cstdint>

namespace MyGame {

enum class GameMode : std::int32_t { A = 0, B = 1 };
enum class ReleaseMode : std::int32_t { u1w = 0, smp = 1 };
enum class ScrollMode : std::int32_t { PLAYER = 0, GROUND = 1 };
enum class InputMode : std::int32_t { tap = 0, swipe = 1 };
enum class DrawMode : std::int32_t { light = 0, std = 1 };
enum class KillMode : std::int32_t { kill = 0, none = 1 };

}  // namespace MyGame
