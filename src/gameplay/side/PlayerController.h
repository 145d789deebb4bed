#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "gameplay/battle/ProjectilePath.h"
#include "gameplay/battle/Trajectory.h"
#include "gameplay/side/BombsAbility.h"
#include "gameplay/side/SideController.h"

namespace Bowsiege {

// The player's side: a one-finger drag chooses the elevation and the power
// while the dotted preview shows the shot; the release looses the volley.
// Drag positions are screen pixels.
class PlayerController final : public engine::Cloneable<PlayerController, SideController> {
public:
    // A release at or below this share of maxPower looses nothing.
    static constexpr float MIN_POWER_FRACTION = 0.05f;
    // Above the units' middle: where every path of this side starts.
    static constexpr float SHOOT_HEIGHT = 3;
    // Elevation of the suggested shot.
    static constexpr float CORRECT_ANGLE = 45;

    // Launch speed at full drag, world units per second.
    float maxPower = 20;
    // Degrees.
    float minAngle = -20;
    float maxAngle = 90;
    // Live preview while dragging; the last loosed shot; a suggested shot.
    engine::Ref<Trajectory> trajectory;
    engine::Ref<Trajectory> ghostTrajectory;
    engine::Ref<Trajectory> correctTrajectory;
    engine::Ref<BombsAbility> bombAbility;

    // The player's gear level for every unit, and the middle of the squad.
    void Setup() override;
    // Rebuilds the display volley from the current aim and puts its arrows on the bows.
    void ArrowChange();
    void OnBeginDrag(const engine::Vector2& pointer);
    void OnDrag(const engine::Vector2& pointer);
    void OnEndDrag(const engine::Vector2& pointer);
    void ShowCorrectTrajectoryToPoint(const engine::Vector3& point);
    void HideCorrectTrajectory();

    BombsAbility* BombAbility() const { return bombAbility.Get(); }
    engine::Vector3 ShootPosition() const { return unitsMiddlePoint_ + engine::math::UP * SHOOT_HEIGHT; }
    // Drag length in pixels that gives maxPower: half the screen width, taken at
    // creation; headless runs may set their own.
    float MaxPowerDistance() const { return maxPowerDistance_; }
    void SetMaxPowerDistance(float pixels) { maxPowerDistance_ = pixels; }
    float Power() const { return power_; }
    float Angle() const { return angle_; }
    bool BlockShooting() const { return blockShooting_; }
    bool Touch() const { return touch_; }
    const engine::Vector3& UnitsMiddlePoint() const { return unitsMiddlePoint_; }
    // The volley most recently built: the display one while aiming, then the loosed one.
    const BarragePtr& CurrentBarrage() const { return barrage_; }

    engine::Event<> OnStartAim;
    // Degrees, and the power as a share of maxPower.
    engine::Event<float, float> UpdateAim;
    engine::Event<> EndAim;
    // Holds the removal of the arrows shown on the bows.
    engine::Event<> ChangeArrow;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Drags count only during the player's own turn, before the shot.
    bool AcceptsDrag() const { return !blockShooting_ && IsActiveAndEnabled(); }
    ProjectilePath AimedPath() const;
    BarragePtr MakeBarrage(const ProjectilePath& path) const;

    engine::Vector2 startMousePos_{0};
    float power_ = 0;
    float angle_ = 0;
    float maxPowerDistance_ = 0;
    bool blockShooting_ = false;
    bool touch_ = false;
    engine::Vector3 unitsMiddlePoint_{0};
    BarragePtr barrage_;
};

}  // namespace Bowsiege
