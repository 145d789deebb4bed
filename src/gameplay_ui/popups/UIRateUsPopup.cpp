/*
 * Collects a star score and reports it. Show plays the entrance and wires the stars, a star press
 * sets the score and unlocks the rate button, and OnRate or OnClose reports before both end in
 * Leave. Only OnRate marks the question as used. Both check Closing first, because the reports and
 * the store page come before ShrinkAway's own guard.
 */
#include "gameplay_ui/popups/UIRateUsPopup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "framework/AnalyticsService.h"
#include "framework/PlayerInfo.h"
#include "gameplay/start/ProposalManager.h"

namespace Bowsiege {

using namespace engine;
using Vantrel::PlayerInfo;

void UIRateUsPopup::Show(std::function<void()> close) {
    onClose = std::move(close);
    GetTransform().SetLocalScale(Vector3(0));
    // Steps play one after another: 0.5 s for the panel, then 0.15 s a star, 1.25 s in all with
    // five stars.
    SequencePtr entrance = NewSequence();
    entrance->Append(TweenScale(GetTransform(), 1.0f, POP_SECONDS)
                         ->SetEase(Ease::OutElastic, POP_AMPLITUDE, POP_PERIOD));
    // The stars bounce one after another once the panel has landed.
    for (size_t i = 0; i < starButtons.size(); ++i) {
        // Missing stars are skipped but keep their index, so the others still give the score of
        // their position.
        if (!starButtons[i])
            continue;
        entrance->AppendCallback([this, i] { SetStarColor(i, startInactiveColor); });
        entrance->Append(PunchScale(starButtons[i]->GetTransform(), Vector3(STAR_PUNCH),
                                    STAR_PUNCH_SECONDS, 1, 1));
    }
    // Ties the whole sequence to the popup's transform, so that ShrinkAway's KillTweensOf also
    // stops star bounces still to come.
    entrance->SetTarget(&GetTransform());
    entrance->SetIgnoreTimeScale();
    for (size_t i = 0; i < starButtons.size(); ++i)
        if (starButtons[i]) {
            // Clearing first keeps a second Show from adding the listener twice.
            starButtons[i]->onClick.RemoveAllListeners();
            starButtons[i]->onClick.AddListener([this, i] { OnStarButtonClick(int(i)); });
        }
    // Locked until a star is pressed, so a rating sent with this button is at least 1.
    if (rateButton)
        rateButton->SetInteractable(false);
}

void UIRateUsPopup::OnStarButtonClick(int index) {
    if (Closing())
        return;
    if (rateButton)
        rateButton->SetInteractable(true);
    // Pressing the third star (index 2) lights stars 0 to 2, dims the rest and scores 3. A later
    // press replaces the choice, up or down.
    for (size_t i = 0; i < starButtons.size(); ++i)
        SetStarColor(i, int(i) <= index ? starActiveColor : startInactiveColor);
    starsScore = index + 1;
}

void UIRateUsPopup::SetStarColor(size_t index, Vector4 color) {
    if (index < starButtons.size() && starButtons[index])
        if (Graphic* star = starButtons[index]->TargetGraphic())
            star->SetColor(color);
}

// Score 0 stands for closing without a rating. With a show count of 0 the event goes out without
// "show_reason".
void UIRateUsPopup::ReportRateUs(int score) {
    Vantrel::AnalyticsParameters parameters{{"rate_result", int32_t(score)}};
    int shown = PlayerInfo::Instance().RateUsShowCount();
    if (shown == 1)
        parameters.Set("show_reason", std::string("first_appearance"));
    else if (shown > 1)
        parameters.Set("show_reason", std::string("repeat_appearance"));
    Vantrel::AnalyticsService::Instance().ReportEvent("rate_us", parameters);
}

void UIRateUsPopup::OnRate() {
    // A second press while it shrinks would rate, and open the store, twice.
    if (Closing())
        return;
    ReportRateUs(starsScore);
    PlayerInfo::Instance().SetRateUsUsed(1);
    if (starsScore == STORE_SCORE)
        if (Vantrel::ProposalManager* proposals = Vantrel::ProposalManager::Instance())
            proposals->OpenStoreURL();
    Leave();
}

void UIRateUsPopup::OnClose() {
    if (Closing())
        return;
    ReportRateUs(0);
    Log::Info("Rate us closed; requested " +
              std::to_string(PlayerInfo::Instance().RateUsShowCount()) + " times");
    Leave();
}

void UIRateUsPopup::Leave() {
    ShrinkAway(CLOSE_SECONDS, Ease::InSine, [this] {
        if (onClose)
            onClose();
    });
}

}  // namespace Bowsiege
