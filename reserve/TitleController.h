#pragma once
#include "engine/core/Component.h"
#include "state/SceneIds.h"

namespace engine::ui {
class TextBase;
}

// A minimal title controller: shows the best distance and starts a run.
class TitleController : public engine::Component {
public:
    static constexpr const char* kHighScoreKey = "HighScore";
    // The run's scene.
    static constexpr const char* kRunScene = SceneId::kMain;

    engine::Ref<engine::ui::TextBase> highScoreText;

    void Start() override;
    void OnStartButtonClicked();
};
