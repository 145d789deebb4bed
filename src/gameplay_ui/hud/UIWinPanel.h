#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "gameplay_ui/hud/NumberFormat.h"
#include "gameplay_ui/hud/UIEndPanel.h"

namespace Bowsiege {

// The win screen's panel. StartPosition hides every element; WinAnim drops
// the panel in and pops the crown, opens the horns pair by pair, counts the
// battle's coins up and brings in the continue button, or the double-reward
// button with its own continue button when a video is offered. The rays turn
// all along.
class UIWinPanel final : public engine::Cloneable<UIWinPanel, UIEndPanel> {
public:
    // Local height of every horn while closed.
    int hornsCloseOffsetY = -150;
    // Seconds per 1-degree step of the rays.
    float rayRotationTime = 0.05f;
    // Seconds.
    float hornsTime = 0.3f;

    engine::Ref<engine::Transform> crown;
    engine::Ref<engine::Transform> buttonAdX2;
    engine::Ref<engine::Transform> rays;
    engine::Ref<engine::CanvasGroup> buttonAdContinue;
    // Open local positions of the first horn pair and of every later pair; the
    // second horn of a pair goes to the negative.
    engine::Vector3 nearHornsOpen{0};
    engine::Vector3 farHornsOpen{0};
    // In pairs: 2p and 2p + 1 form pair p.
    std::vector<engine::Ref<engine::Transform>> horns;

    void StartPosition();
    // `format` writes the counter and must outlive the animation (the screen holding the panel
    // does).
    void WinAnim(const INumberFormat& format, bool ad);
};

}  // namespace Bowsiege
