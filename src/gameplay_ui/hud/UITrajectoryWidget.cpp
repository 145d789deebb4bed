/*
 * Turns the player controller's aim events into text. Each update overwrites the current angle and
 * power, and the end of an aim copies that pair into the previous one and shows its group. Start
 * subscribes and scales the widget to zero; OnDestroy gives the three tokens back. The aim
 * handlers show and hide the widget by scale alone.
 */
#include "gameplay_ui/hud/UITrajectoryWidget.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float SHOW_SECONDS = 0.5f;
constexpr float SHOW_AMPLITUDE = 1.2f;
constexpr float SHOW_PERIOD = 0.2f;
constexpr float HIDE_SECONDS = 0.3f;

}  // namespace

std::string UITrajectoryWidget::AngleLabel(float degrees) {
    // The fraction is dropped, not rounded: -12.7 reads "-12°" and -0.4 reads "0°".
    return std::to_string(int(std::trunc(degrees))) + "°";
}

std::string UITrajectoryWidget::PowerLabel(float power) {
    return std::to_string(int(std::trunc(power * 100))) + "%";
}

void UITrajectoryWidget::Start() {
    if (previousGroup)
        previousGroup->SetActive(false);
    playerController = World::Current().FindObjectOfType<PlayerController>(true);
    if (playerController) {
        // The handlers capture a Ref and test it, so an event that finds the widget gone does
        // nothing.
        Ref<UITrajectoryWidget> self(this);
        startToken = playerController->OnStartAim += [self] {
            if (self)
                self->PlayerController_OnStartAim();
        };
        updateToken = playerController->UpdateAim += [self](float angle, float power) {
            if (self)
                self->PlayerController_UpdateAim(angle, power);
        };
        endToken = playerController->EndAim += [self] {
            if (self)
                self->PlayerController_EndAim();
        };
    }
    GetTransform().SetLocalScale(Vector3(0));
}

void UITrajectoryWidget::OnDestroy() {
    if (!playerController)
        return;
    playerController->OnStartAim -= startToken;
    playerController->UpdateAim -= updateToken;
    playerController->EndAim -= endToken;
}

void UITrajectoryWidget::PlayerController_OnStartAim() {
    showTrajectory = TweenScale(GetTransform(), 1, SHOW_SECONDS)
                         ->SetEase(Ease::OutElastic, SHOW_AMPLITUDE, SHOW_PERIOD)
                         ->SetIgnoreTimeScale();
}

void UITrajectoryWidget::PlayerController_UpdateAim(float angle, float power) {
    currentAngle = angle;
    currentPower = power;
    if (percentText)
        percentText->SetText(AngleLabel(angle));
    if (powerText)
        powerText->SetText(PowerLabel(power));
}

void UITrajectoryWidget::PlayerController_EndAim() {
    // The last update before the release counts as the shot. An aim that ends without an update
    // copies the pair of the aim before it.
    previousAngle = currentAngle;
    previousPower = currentPower;
    if (previousAngleText)
        previousAngleText->SetText(AngleLabel(previousAngle));
    if (previousPowerText)
        previousPowerText->SetText(PowerLabel(previousPower));
    if (previousGroup)
        previousGroup->SetActive(true);
    // A quick shot can end the aim within the 0.5 seconds of the pop-in, and two tweens would then
    // write the same scale.
    if (showTrajectory && showTrajectory->IsActive())
        showTrajectory->Kill();
    TweenScale(GetTransform(), 0, HIDE_SECONDS)->SetEase(Ease::InQuad)->SetIgnoreTimeScale();
}

}  // namespace Bowsiege
