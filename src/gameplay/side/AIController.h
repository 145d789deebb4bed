#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "gameplay/side/SideController.h"

namespace Bowsiege {

// The enemy's side: on its turn it shows arrows on the bows, waits, aims at the
// player's castle with an error that grows with distance, draws for at most
// half a second and looses. Its volley sends each arrow onto the targets the
// aimed path passes near, so its accuracy is where the path is aimed.
class AIController final : public engine::Cloneable<AIController, SideController> {
public:
    // Seconds before the aim.
    static constexpr float PRE_AIM_WAIT = 1;
    // Seconds the bows are drawn, at most.
    static constexpr float AIM_TIME_CAP = 0.5f;
    // Path speed shown as a full draw.
    static constexpr float MAX_SHOWN_SPEED = 30;
    // Castle distance from which the whole spread applies.
    static constexpr float DISTANCE_SCALE = 100;

    // Horizontal aiming error at a castle distance of DISTANCE_SCALE or more, world units.
    float spread = 50;
    // Elevation of every shot, degrees.
    float angle = 50;
    // The side it shoots at; the level sets it.
    engine::Ref<SideController> playerSide;

    AIController() { SetTeam(1); }

    // Fixed stats for every unit from the total power: health and damage in the
    // ratio 2 : 1, summing to about 1.1 times `power` over the squad.
    void SetPower(float power);

    // Volleys loosed this battle.
    int ShotsCount() const { return shotsCount_; }
    // The display volley while aiming, then the loosed one.
    const BarragePtr& CurrentBarrage() const { return barrage_; }
protected:
    void OnEnable() override;

private:
    // The player's castle shifted along x by an error of at most
    // spread × clamp(distance / DISTANCE_SCALE, 0, 1); the first volley is off
    // by exactly that much, short or long.
    engine::Vector3 AimPoint() const;
    engine::Routine Shooting();
    engine::Vector3 PlayerCastlePosition() const;

    int shotsCount_ = 0;
    BarragePtr barrage_;
};

}  // namespace Bowsiege
