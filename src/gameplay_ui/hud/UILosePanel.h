#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "gameplay_ui/hud/NumberFormat.h"
#include "gameplay_ui/hud/UIEndPanel.h"

namespace Bowsiege {

// The lose screen's panel: drops in, pops the skull, counts the coins the
// battle earned anyway and brings in the continue button.
class UILosePanel final : public engine::Cloneable<UILosePanel, UIEndPanel> {
public:
    engine::Ref<engine::Transform> skull;

    void StartPosition();
    // `format` writes the counter and must outlive the animation (the screen holding the panel
    // does).
    void LoseAnim(const INumberFormat& format);
};

}  // namespace Bowsiege
