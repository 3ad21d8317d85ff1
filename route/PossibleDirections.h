/*
 * Maps six directions to unit vectors along x, y and z, so a caller can multiply one by a speed
 * and get a step of exactly that size.
 */
#pragma once
#include "engine/core/Math.h"

namespace Trevik::Kelvor {

enum class PossibleDirections { Left = 0, Right = 1, Up = 2, Down = 3, Forwards = 4, Backwards = 5 };

constexpr engine::Vec3 DirectionVector(PossibleDirections d) {
    switch (d) {
        case PossibleDirections::Left: return {-1, 0, 0};
        case PossibleDirections::Right: return {1, 0, 0};
        case PossibleDirections::Up: return {0, 1, 0};
        case PossibleDirections::Down: return {0, -1, 0};
        case PossibleDirections::Forwards: return {0, 0, 1};
        case PossibleDirections::Backwards: return {0, 0, -1};
    }
    // A value outside the enumerators falls back to Left.
    return {-1, 0, 0};
}

}  // namespace Trevik::Kelvor
