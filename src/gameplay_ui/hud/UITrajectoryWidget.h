#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "gameplay/side/PlayerController.h"

namespace Bowsiege {

// The aim readout: the angle and power of the drag while the player aims,
// with the last shot's values beside them from the first shot on. It pops in
// (by its own scale) when aiming starts and shrinks away when the shot goes.
class UITrajectoryWidget final : public engine::Cloneable<UITrajectoryWidget> {
public:
    engine::Ref<engine::Text> percentText;
    engine::Ref<engine::Text> powerText;
    engine::Ref<engine::Text> previousPowerText;
    engine::Ref<engine::Text> previousAngleText;
    engine::Ref<engine::SceneObject> previousGroup;

    // Whole degrees toward zero: 44.9 reads "44°".
    static std::string AngleLabel(float degrees);
    // A share of full power as whole percent toward zero: 0.999 reads "99%".
    static std::string PowerLabel(float power);

    // Power as a share of full power, angle in degrees.
    float CurrentPower() const { return currentPower; }
    float CurrentAngle() const { return currentAngle; }
    float PreviousPower() const { return previousPower; }
    float PreviousAngle() const { return previousAngle; }
    const engine::TweenPtr& ShowTrajectory() const { return showTrajectory; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void PlayerController_OnStartAim();
    void PlayerController_UpdateAim(float angle, float power);
    void PlayerController_EndAim();

    engine::Ref<PlayerController> playerController;
    float currentPower = 0, currentAngle = 0, previousPower = 0, previousAngle = 0;
    engine::TweenPtr showTrajectory;
    engine::EventToken startToken = 0, updateToken = 0, endToken = 0;
};

}  // namespace Bowsiege
