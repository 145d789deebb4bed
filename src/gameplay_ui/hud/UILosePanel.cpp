/*
 * Hides the three elements, then reveals them one after another on a single sequence, skull,
 * coins, continue button, so StartPosition belongs before LoseAnim.
 */
#include "gameplay_ui/hud/UILosePanel.h"

#include "gameplay_ui/hud/PanelTweens.h"

namespace Bowsiege {

using namespace engine;

void UILosePanel::StartPosition() {
    StartHidden({skull.Get(), coins.Get(), buttonContinue.Get()});
}

void UILosePanel::LoseAnim(const INumberFormat& format) {
    Sequence& s = BeginAnimation();
    panel_tweens::AppendPop(s, skull.Get(), scaleTime);
    AppendCoins(s, format);
    panel_tweens::AppendPop(s, buttonContinue.Get(), scaleTime);
}

}  // namespace Bowsiege
