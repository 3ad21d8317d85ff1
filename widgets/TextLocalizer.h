#pragma once
#include <string>

#include "engine/core/Component.h"

// Puts the English text on a text widget authored in Japanese, on every system that is not Japanese.
class TextLocalizer : public engine::Component {
public:
    std::string englishText;
    int englishFontSize = 0;  // 0: keep the authored size

    void Start() override;
};
