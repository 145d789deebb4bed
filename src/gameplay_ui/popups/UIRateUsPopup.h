#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "gameplay_ui/popups/UIPopup.h"

namespace Bowsiege {

// Asks for one to five stars. Rating submits the score (five stars open the
// store page) and is never asked again; closing leaves the question for later.
class UIRateUsPopup final : public engine::Cloneable<UIRateUsPopup, UIPopup> {
public:
    static constexpr int STORE_SCORE = 5;
    static constexpr float CLOSE_SECONDS = 0.5f;
    static constexpr float STAR_PUNCH = 0.35f;
    static constexpr float STAR_PUNCH_SECONDS = 0.15f;

    // In order; five are expected, since a score of 5 opens the store page.
    std::vector<engine::Ref<engine::Button>> starButtons;
    engine::Vector4 starActiveColor{1, 1, 1, 1};
    engine::Vector4 startInactiveColor{0.55f, 0.52f, 0.5f, 0.55f};
    engine::Ref<engine::Button> rateButton;
    // 0 until a star is pressed.
    int starsScore = 0;

    void Show(std::function<void()> onClose);
    // The rate button.
    void OnRate();
    // The close button.
    void OnClose();

private:
    void OnStarButtonClick(int index);
    void SetStarColor(size_t index, engine::Vector4 color);
    // "rate_result" = score, then "show_reason" by how often the popup was requested.
    static void ReportRateUs(int score);
    void Leave();

    std::function<void()> onClose;
};

}  // namespace Bowsiege
