#include "app/ExtrasReport.h"

#include "run/SecondChance.h"

namespace app {

void AddExtrasFigures(engine::Json& report) {
    using Tally = Trevik::Kelvor::SecondChance::Tally;
    report["continues"] = {{"offered", Tally::offered}, {"byAd", Tally::byAd}, {"byCoins", Tally::byCoins}};
}

}  // namespace app
