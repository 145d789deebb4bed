#pragma once

#include "gameplay_ui/UIScreen.h"

namespace Bowsiege {

// After a lost battle: the same level again.
class UILoseScreen final : public engine::Cloneable<UILoseScreen, UIScreen> {
public:
    // The lose screen's button: reloads the battle scene; the level sequence has
    // not moved on, so the same level is played again.
    void Restart();
};

}  // namespace Bowsiege
