#pragma once
#include <cstdint>

#include "player/PickableObject.h"

namespace Trevik::Kelvor {

// A coin on the track: adds to the wallet and to the stage's coins, then rises and vanishes.
class Coin : public PickableObject {
public:
    std::int32_t CoinsToAdd = 1;
    void ObjectPicked() override;
};

}  // namespace Trevik::Kelvor
