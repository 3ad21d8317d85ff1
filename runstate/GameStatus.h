/*
 * The phases a run moves through; RunState holds the current one.
 */
#pragma once

namespace Trevik::Kelvor {

enum class GameStatus {
    BeforeGameStart = 0,
    GameInProgress = 1,
    Paused = 2,
    GameOver = 3,
    LifeLost = 4,
    GoalReached = 5,
};

}  // namespace Trevik::Kelvor
