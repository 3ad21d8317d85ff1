#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace Trevik::Kelvor {
class Coin;
class InvincibleStar;
class KillsPlayerOnTouch;
class SpeedBonus;
class Switch;
}  // namespace Trevik::Kelvor

// What a pattern template's builder calls to make its parts hurt or reward the runner. Each takes the part
// that carries the part's trigger collider; the collider itself is the template's (CheckHazardContent
// reports a part without one).
namespace scenes {

Trevik::Kelvor::KillsPlayerOnTouch* AddObstacle(engine::GameObject& part);
Trevik::Kelvor::Coin* AddCoin(engine::GameObject& coin, std::int32_t coinsToAdd = 1);
Trevik::Kelvor::InvincibleStar* AddStar(engine::GameObject& star);
Trevik::Kelvor::SpeedBonus* AddSpeedBonus(engine::GameObject& bonus, float speedFactor = 2, float effectDuration = 5);
// `linked` is the object the switch removes: a part of the same pattern (a barrier further on).
Trevik::Kelvor::Switch* AddSwitch(engine::GameObject& sw, engine::GameObject* linked);

// One fault of a template's content, by the path of names from its root.
struct ContentProblem {
    std::string templateName;
    std::string path;
    std::string problem;
};

// Checks the parts of one built pattern: every obstacle and pickup has an enabled trigger on its own object,
// every obstacle part tagged "Enemy" hurts, every switch has its linked object inside the pattern, and no two
// obstacle triggers of the pattern overlap (one touch of the runner would take both).
std::vector<ContentProblem> CheckHazardContent(const engine::GameObject& root, std::string_view templateName);
// Builds each named template in the active scene, checks it and destroys it again; a name without a
// template is reported too. Never throws for bad content.
std::vector<ContentProblem> CheckHazardTemplates(const std::vector<std::string>& templateNames);
std::string Describe(const ContentProblem& p);

}  // namespace scenes
