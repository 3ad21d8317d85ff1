/*
 * Offers one click handler without arguments per link button, plus a reference to the panel
 * object.
 */
#pragma once
#include "engine/core/Component.h"

// The information panel's link buttons.
class InfoPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> infoPanel;

    void OnClickPrivacy();
    void OnClickDeveloper();
    void OnClickReview();
    void OnClickOther();
    void OnClickTwitterButton();
};
