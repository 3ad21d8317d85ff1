#include "app/ExtrasReport.h"

#include "player/PowerUps.h"
#include "run/SecondChance.h"

namespace app {

void AddExtrasFigures(engine::Json& report) {
    using Tally = Trevik::Kelvor::SecondChance::Tally;
    report["continues"] = {{"offered", Tally::offered}, {"byAd", Tally::byAd}, {"byCoins", Tally::byCoins}};
    using Trevik::Kelvor::PowerUpKind;
    using Trevik::Kelvor::PowerUps;
    const PowerUps* power = PowerUps::Instance();
    engine::Json active = engine::Json::object();
    for (auto [name, kind] : {std::pair{"magnet", PowerUpKind::Magnet}, std::pair{"multiplier", PowerUpKind::Multiplier}}) {
        if (power && power->active(kind)) active[name] = engine::JsonNumber(power->secondsLeft(kind));
    }
    report["powerUps"] = {{"picked", {{"magnet", PowerUps::Tally::picked[0]}, {"multiplier", PowerUps::Tally::picked[1]}}},
                          {"active", active},
                          {"level", {{"magnet", PowerUps::Level(PowerUpKind::Magnet)},
                                     {"multiplier", PowerUps::Level(PowerUpKind::Multiplier)}}}};
}

}  // namespace app
