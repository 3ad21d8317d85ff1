/*
 * Adds four keys to a report object the caller owns, reading the game's static tallies and, for
 * the running power-ups, the live instance. It changes no game state, and keys already in the
 * report under other names stay.
 */
#include "app/ExtrasReport.h"

#include "player/Perks.h"
#include "player/PowerUps.h"
#include "run/Missions.h"
#include "run/SecondChance.h"

namespace app {

void AddExtrasFigures(engine::Json& report) {
    using Tally = Trevik::Kelvor::SecondChance::Tally;
    report["continues"] = {{"offered", Tally::offered}, {"byAd", Tally::byAd}, {"byCoins", Tally::byCoins}};
    using Trevik::Kelvor::PowerUpKind;
    using Trevik::Kelvor::PowerUps;
    const PowerUps* power = PowerUps::Instance();
    // Made an object up front so that it prints as {} and not null when nothing runs or there is
    // no PowerUps instance. A missing key means that kind is not running.
    engine::Json active = engine::Json::object();
    for (auto [name, kind] : {std::pair{"magnet", PowerUpKind::Magnet}, std::pair{"multiplier", PowerUpKind::Multiplier}}) {
        if (power && power->active(kind)) active[name] = engine::JsonNumber(power->secondsLeft(kind));
    }
    // picked is read by bare index, so slot 0 must stay the magnet's count and slot 1 the
    // multiplier's.
    report["powerUps"] = {{"picked", {{"magnet", PowerUps::Tally::picked[0]}, {"multiplier", PowerUps::Tally::picked[1]}}},
                          {"active", active},
                          {"level", {{"magnet", PowerUps::Level(PowerUpKind::Magnet)},
                                     {"multiplier", PowerUps::Level(PowerUpKind::Multiplier)}}}};
    using Trevik::Kelvor::Missions;
    engine::Json shown = engine::Json::array();
    for (const Missions::Slot& s : Missions::slots()) {
        // The slot holds only the goal's id and the progress; text, target and reward come from
        // this lookup.
        const Trevik::Kelvor::MissionGoal g = Missions::Goal(s.goal);
        shown.push_back({{"goal", s.goal}, {"text", Missions::Describe(g)}, {"progress", s.progress},
                         {"target", g.target}, {"reward", g.reward}});
    }
    report["missions"] = {{"shown", shown},
                          {"completed", Missions::completed()},
                          {"completedSinceStart", Missions::completedSinceStart()},
                          {"multiplier", Missions::multiplier()},
                          {"enabled", Missions::Enabled()}};
    report["perk"] = Trevik::Kelvor::Perks::Name(Trevik::Kelvor::Perks::Current());
}

}  // namespace app
