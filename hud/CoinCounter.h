#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {
class TextBase;
}

namespace Trevik::Kelvor {

// Shows one of the wallet's figures on the text widget of its object. It reads the live wallet once a frame
// and writes only when the figure has changed: a gain of two or more through the wallet counts up over the
// wallet's count-up time, anything else (a coin, a price, a load, a new run) shows at once. The wallet
// knows nothing of it.
class CoinCounter : public engine::Component {
public:
    enum class Figure { Total, Run };
    Figure figure = Figure::Total;

    void LateUpdate() override;
    // Writes the figure at once, stopping a count that runs.
    void Show();

private:
    engine::ui::TextBase* Text();
    bool shown_ = false;
    std::int32_t value_ = 0;
    std::uint32_t changes_ = 0;
};

}  // namespace Trevik::Kelvor
