#pragma once
#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// Sits on a label of an end screen; the screen's timeline calls it to count the coin bonus up on that label
// and credit it.
class TimeLineScript : public engine::Component {
public:
    // Bonus of `points`: a tenth at stage clear, a twentieth at game over, to the nearest whole number
    // (halves to the even one).
    static int Bonus(float points, bool stageClear);
    // Seconds the count-up takes.
    static float CountUpSeconds(int bonus) { return bonus <= 4 ? 0.2f : 0.7f; }

    void CountUpBonusCoins();
    void CountUpGameOverBonusCoins();

private:
    void CountUp(bool stageClear);
};

}  // namespace Trevik::Kelvor
