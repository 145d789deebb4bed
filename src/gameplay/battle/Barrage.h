#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/BarrageTarget.h"
#include "gameplay/battle/ProjectilePath.h"
#include "gameplay/battle/Unit.h"

namespace Bowsiege {

// A side's list of living units, in creation order.
using UnitList = std::vector<engine::Ref<Unit>>;

// One volley: every unit of a side looses an arrow after its own small random
// delay, and each arrow flies onto the first target on the aimed trajectory
// that is still standing, or along the aimed trajectory from its own bow. The
// level ticks it every frame until Ended, and steers the camera by it.
class Barrage {
public:
    // Path seconds per real second.
    static constexpr float arrowsSpeed = 2;
    static constexpr int SAMPLES = 150;
    static constexpr float SAMPLE_STEP = 0.2f;
    static constexpr int MAX_TARGET_COLLIDERS = 1000;
    // Seconds after which a volley ends whatever its arrows do.
    static constexpr float TIME_OUT = 10;
    static inline const engine::Vector3 SAMPLE_HALF_EXTENTS{10, 10, 100};

    // `units` is the side's own list and must outlive the volley; it is read
    // again at every tick, as units die. `team` is the shooting side's.
    Barrage(const UnitList& units, const ProjectilePath& path, float maxDelay, int targetsLayers,
            int groundMask, int team);
    ~Barrage();
    Barrage(const Barrage&) = delete;
    Barrage& operator=(const Barrage&) = delete;

    void InitializeTargets(const ProjectilePath& path, int targetsLayers, int groundMask, int team);
    // Arrows on the bows while the side aims.
    void Aiming();
    void EndAiming();
    // One step; the level passes the smoothed frame time.
    void Tick(float dt);

    engine::Event<Arrow&> OnArrowShot;
    engine::Event<Arrow&> OnArrowHitted;

    float T() const { return t_; }
    bool Ended() const { return ended_; }
    bool AnyArrowHitted() const { return anyArrowHitted_; }
    bool IsGoingToHitTargets() const { return isGoingToHitTargets_; }
    // Real seconds after release of the earliest expected target hit; 0 until an arrow is sent to
    // one.
    float HitTargetMinimalTime() const { return hitTargetMinimalTime_; }
    // Around the aimed target points; empty (centre at the origin) until an arrow is sent to one.
    const engine::Bounds& TargetsBounds() const { return targetsBounds_; }
    // Where the aimed trajectory first meets the ground.
    const engine::Vector3& EndPoint() const { return groundPoint_; }
    // Path time of that meeting, a multiple of SAMPLE_STEP; 0 when it never meets the ground.
    float FlightTime() const { return groundHitT_; }
    const engine::Vector3& ArrowsMiddle() const { return arrowsMiddle_; }
    const engine::Vector3& LookPoint() const { return lookPoint_; }
    // Camera distance that frames the volley, 60..100.
    float Distance() const { return distance_; }
    int ArrowsCount() const { return int(arrows_.size()); }

    const std::vector<BarrageTarget>& Targets() const { return targets_; }
    const std::vector<float>& Delays() const { return delays_; }
    const std::vector<BarrageHitPoint>& HitPoints() const { return hitPoints_; }
    const std::vector<engine::Ref<Arrow>>& Arrows() const { return arrows_; }
    const std::vector<ProjectilePath>& PathPerArrow() const { return pathPerArrow_; }
    const std::vector<engine::Ref<Arrow>>& AimingArrows() const { return aimingArrows_; }
    const ProjectilePath& ReferencePath() const { return referencePath_; }

private:
    struct Subscription {
        engine::Ref<Arrow> arrow;
        engine::EventToken token;
    };

    void Release();
    void MoveArrows(float dt);
    void ChangeTarget(Arrow& arrow);
    // The path onto the first target, or none when the first target is gone.
    bool AimAtFirstTarget(Arrow& arrow, ProjectilePath& path);
    void Arrow_OnHit(Arrow& arrow, const ArrowHitInfo& info);
    void TrackArrows();

    const UnitList* units_;
    float maxDelay_;
    std::vector<engine::Ref<Arrow>> arrows_;
    std::vector<ProjectilePath> pathPerArrow_;
    std::vector<float> delays_;
    std::vector<bool> shootState_;
    float t_ = 0;
    ProjectilePath referencePath_;
    float direction_ = 1;
    std::vector<BarrageTarget> targets_;
    std::array<engine::Collider*, MAX_TARGET_COLLIDERS> targetsColliders_{};
    engine::Vector3 groundPoint_{0};
    float groundHitT_ = 0;
    engine::Vector3 arrowsMiddle_{0};
    engine::Vector3 lookPoint_{0};
    float distance_ = 60;
    bool unitsHitted_ = false;
    std::vector<engine::Ref<Arrow>> aimingArrows_;
    std::vector<BarrageHitPoint> hitPoints_;
    bool ended_ = false;
    bool anyArrowHitted_ = false;
    bool isGoingToHitTargets_ = false;
    float hitTargetMinimalTime_ = 0;
    engine::Bounds targetsBounds_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace Bowsiege
