#pragma once

#include "gameplay_ui/UIScreen.h"
#include "gameplay_ui/hud/UILosePanel.h"

namespace Bowsiege {

// After a lost battle: the same level again.
class UILoseScreen final : public engine::Cloneable<UILoseScreen, UIScreen> {
public:
    engine::Ref<UILosePanel> losePanel;

    // The lose screen's button: reloads the battle scene; the level sequence has
    // not moved on, so the same level is played again.
    void Restart();

protected:
    void Start() override;
};

}  // namespace Bowsiege
