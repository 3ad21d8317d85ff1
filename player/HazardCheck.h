#pragma once
#include <cstdint>

namespace engine {
class GameObject;
}

namespace Trevik::Kelvor {

// What a long run can be checked for from outside (the report's hazardCheck), counted since the program
// started: lives lost to an obstacle none of whose meshes was drawn, patterns the spawner placed with a part
// missing that their lane choice wants shown, and patterns placed with a row closing every lane the runner
// can reach.
struct HazardCheck {
    static std::int32_t hiddenHits;
    static std::int32_t incompleteHandOuts;
    static std::int32_t closedRows;
    // Walls across every lane met beside the runner while the bot played (counted by the bot, which looks at
    // the lanes every frame anyway): two patterns side by side, a train overtaking a row, count too.
    static std::int32_t wallsMet;

    // The runner's lanes across a pattern, in the pattern's own frame, and the half width of its body.
    static constexpr float kRunnerLaneX[3] = {-3, 0, 3};
    static constexpr float kBodyHalfWidth = 0.75f;

    static void Reset();

    // Some mesh of `obstacle` or of its shown children is drawn.
    static bool Shows(const engine::GameObject& obstacle);
    // Every obstacle and pickup of `pattern` that its lane choice wants shown (all but those under a hidden
    // "GRP1-", "FEN1-" or "DOOR1-" child) is active with all its meshes drawn.
    static bool IsComplete(const engine::GameObject& pattern);
    // Some stretch along the track has an obstacle of `pattern` in each of the runner's lanes at once. Jumps
    // are not counted on, and a barrier that a switch of the same pattern still can open is no wall.
    static bool ClosesEveryLane(const engine::GameObject& pattern);
    // The spawner placed `pattern`: counts what the two checks above find.
    static void AuditHandOut(const engine::GameObject& pattern);
};

}  // namespace Trevik::Kelvor
