/*
 * Runs a volley from gathering its targets to its last hit. Construction samples the aimed path
 * for enemies and for the ground point; each tick then releases the arrows that are due, moves
 * those in flight and recomputes what the camera follows. Hits come back through each arrow's
 * OnHit and may shrink the lists in the middle of a step. arrows_ and pathPerArrow_ run in
 * parallel, so an index must mean the same arrow in both.
 */
#include "gameplay/battle/Barrage.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "gameplay/IBarrageTargetable.h"
#include "gameplay/battle/BattleRandom.h"

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float MIN_DISTANCE = 60;
constexpr float MAX_DISTANCE = 100;
// Units of miss offset at a hit chance below the draw.
constexpr float MISS_RADIUS = 5;
// An arrow in flight weighs 1, so one unit hit pulls the middle as much as ten flying arrows.
constexpr float UNIT_HIT_WEIGHT = 10;
// Beyond this distance from the ground point a hit no longer pulls the middle.
constexpr float HIT_WEIGHT_RANGE = 20;
// Path seconds by which the look point leads the middle.
constexpr float LOOK_AHEAD = 0.3f;
// The size of the target box around the first aimed point.
const Vector3 TARGETS_BOX_SIZE{10, 10, 10};
// A camera's own default, for a scene without a main camera.
constexpr float DEFAULT_FIELD_OF_VIEW = 60;

IBarrageTargetable* TargetableOn(const Transform& transform) {
    return transform.Owner().GetComponent<IBarrageTargetable>();
}

}  // namespace

// Delays and shot flags get one slot per unit present now; a unit added to the list later has no
// slot and does not shoot.
Barrage::Barrage(const UnitList& units, const ProjectilePath& path, float maxDelay,
                 int targetsLayers, int groundMask, int team)
    : units_(&units),
      maxDelay_(maxDelay),
      delays_(units.size(), 0.0f),
      shootState_(units.size(), false),
      referencePath_(path) {
    InitializeTargets(path, targetsLayers, groundMask, team);
}

// The handlers capture this, so arrows that outlive the volley must be released from them here.
Barrage::~Barrage() {
    for (Subscription& s : subscriptions_)
        if (Arrow* arrow = s.arrow.Get())
            arrow->OnHit.Unsubscribe(s.token);
}

// Walks the path in steps of 0.2 path seconds, from 0 to 29.8. Targets are stored in the order the
// samples meet them, and AimAtFirstTarget relies on that order when it takes from the front.
void Barrage::InitializeTargets(const ProjectilePath& path, int targetsLayers, int groundMask,
                                int team) {
    std::vector<BarrageTarget> found;
    Vector3 prev = path.Evaluate(0);
    for (int i = 0; i < SAMPLES; ++i) {
        const float time = float(i) * SAMPLE_STEP;
        Vector3 c = path.Evaluate(time);
        int count =
            Physics::OverlapBoxNonAlloc(c, SAMPLE_HALF_EXTENTS, targetsColliders_, math::Identity(),
                                        targetsLayers, QueryTriggerInteraction::Ignore);
        for (int k = 0; k < count; ++k) {
            Collider& collider = *targetsColliders_[size_t(k)];
            IBarrageTargetable* targetable = TargetableOn(collider.GetTransform());
            if (!targetable)
                continue;
            // Neighbouring sample boxes overlap and find the same collider again. Predicted damage
            // is still 0 for every entry here, so a repeat compares equal and is dropped.
            BarrageTarget target{targetable->Health(), 0, targetable->HitChance(),
                                 &collider.GetTransform()};
            if (targetable->Team() == team ||
                std::find(found.begin(), found.end(), target) != found.end())
                continue;
            found.push_back(target);
        }
        // Zero doubles as "no ground yet", so the first hit at a later sample stays. The ray runs
        // ahead from this sample by the length of the last step, and the time kept is the sample's
        // own: a hit from sample 7 gives 1.4.
        if (groundHitT_ == 0) {
            Vector3 step = c - prev;
            RaycastHit hit;
            if (Physics::Raycast(c, step, hit, glm::length(step), groundMask)) {
                groundHitT_ = time;
                groundPoint_ = hit.point;
            }
        }
        prev = c;
    }
    targets_ = std::move(found);
    for (float& delay : delays_) delay = Random::Range(0.0f, maxDelay_);
    direction_ = path.Direction();
    lookPoint_ = path.StartPoint();
}

void Barrage::Aiming() {
    for (const Ref<Unit>& unit : *units_)
        if (unit)
            aimingArrows_.emplace_back(&unit->Aiming());
}

void Barrage::EndAiming() {
    for (Ref<Arrow>& arrow : aimingArrows_)
        if (arrow)
            arrow->DestroyArrow();
    aimingArrows_.clear();
}

void Barrage::Tick(float dt) {
    t_ += dt;
    // Released before the move, so a new arrow takes its first step in the same tick.
    Release();
    // An arrow lost in flight makes the move throw; catching it here keeps the tracking and the
    // time-out running.
    try {
        MoveArrows(dt);
    } catch (const std::exception& e) {
        Log::Error(std::string("Barrage failed with : ") + e.what());
    }
    TrackArrows();
    if (t_ > TIME_OUT) {
        Log::Warning("Time out");
        ended_ = true;
    }
}

void Barrage::Release() {
    size_t count = std::min(units_->size(), delays_.size());
    for (size_t i = 0; i < count; ++i) {
        if (!(t_ > delays_[i]) || shootState_[i])
            continue;
        // Set before the unit is checked, so the slot of a dead unit is used up and not tried
        // again.
        shootState_[i] = true;
        Unit* unit = (*units_)[i].Get();
        if (!unit)
            continue;
        Arrow& arrow = unit->Shoot();
        // Listeners hear of the arrow before it joins arrows_ and before it has a path.
        OnArrowShot.Raise(arrow);
        ChangeTarget(arrow);
    }
}

void Barrage::MoveArrows(float dt) {
    for (size_t i = 0; i < arrows_.size();) {
        Arrow* arrow = arrows_[i].Get();
        // The level's clean-up or a stray Destroy took it out of the scene mid-flight.
        if (!arrow)
            throw std::runtime_error("arrow " + std::to_string(arrows_[i].Id()) +
                                     " was destroyed in flight");
        // A copy: a hit takes the path out of the list during the step.
        ProjectilePath path = pathPerArrow_[i];
        arrow->MoveThroughPath(path, arrowsSpeed * dt, path.FlightTime());
        // A hit during the step removes the entry and the next arrow slides into slot i. With A,
        // B, C and a hit on B, C is now at 1, so i must stay or C would miss its step.
        bool left = i >= arrows_.size() || arrows_[i].Get() != arrow;
        if (!left)
            ++i;
    }
}

void Barrage::ChangeTarget(Arrow& arrow) {
    arrows_.emplace_back(&arrow);
    ProjectilePath path = referencePath_;
    if (!AimAtFirstTarget(arrow, path)) {
        // Without a target the arrow repeats the aimed angle and speed from its own bow, with the
        // height difference between the aimed start and the ground point.
        float heightDiff = groundPoint_.y - referencePath_.StartPoint().y;
        path = ProjectilePath(heightDiff, referencePath_.Angle(), referencePath_.Speed(),
                              arrow.GetTransform().Position(), direction_);
    }
    pathPerArrow_.push_back(path);
    Ref<Arrow> ref(&arrow);
    EventToken token = arrow.OnHit.Subscribe([this, ref](const ArrowHitInfo& info) {
        if (Arrow* hit = ref.Get())
            Arrow_OnHit(*hit, info);
    });
    subscriptions_.push_back({ref, token});
}

bool Barrage::AimAtFirstTarget(Arrow& arrow, ProjectilePath& path) {
    if (targets_.empty())
        return false;
    BarrageTarget e = targets_.front();
    // Damage is booked when the arrow leaves, whether or not it will miss. With health 12 and
    // arrows of 5, the third brings the sum to 15 and removes the target, so the fourth goes to
    // the next one.
    e.predictedDamage += arrow.Damage();
    if (e.predictedDamage >= e.health)
        targets_.erase(targets_.begin());
    else
        targets_.front() = e;

    Transform* transform = e.transform.Get();
    IBarrageTargetable* targetable = transform ? TargetableOn(*transform) : nullptr;
    if (!targetable)
        return false;
    float height = targetable->Height();
    // Aims at the upper half of the target: for height 2, between 1 and 2 above its position.
    Vector3 aim = transform->Position() + math::UP * Random::Range(0.5f * height, height);
    double r = BattleRandom::Misses().NextDouble();
    if (double(e.hitChance) < r)
        aim += Random::InsideUnitSphere() * MISS_RADIUS;
    path = ProjectilePath(arrow.GetTransform().Position(), aim, referencePath_.Angle());
    isGoingToHitTargets_ = true;
    // Path seconds become real seconds: a flight of 3 at speed 2 takes 1.5. The smallest value is
    // kept, with 0 standing for none yet.
    float f = path.FlightTime() / arrowsSpeed;
    if (hitTargetMinimalTime_ == 0 || hitTargetMinimalTime_ > f)
        hitTargetMinimalTime_ = f;
    if (targetsBounds_.center == Vector3(0))
        targetsBounds_ = Bounds(aim, TARGETS_BOX_SIZE);
    else
        targetsBounds_.Encapsulate(aim);
    return true;
}

void Barrage::Arrow_OnHit(Arrow& arrow, const ArrowHitInfo& info) {
    auto it = std::find_if(arrows_.begin(), arrows_.end(),
                           [&](const Ref<Arrow>& a) { return a.Get() == &arrow; });
    if (it != arrows_.end()) {
        // The path goes first, because its index comes from the iterator that erasing the arrow
        // invalidates.
        pathPerArrow_.erase(pathPerArrow_.begin() + (it - arrows_.begin()));
        arrows_.erase(it);
    }
    Vector3 position = arrow.GetTransform().Position();
    float weight = 0;
    if (info.unit) {
        unitsHitted_ = true;
        weight = UNIT_HIT_WEIGHT;
    } else {
        // Falls linearly with distance from the ground point: 5 units away gives 0.75, 20 or more
        // gives 0.
        weight =
            math::Clamp01(1 - glm::distance(groundPoint_, position) / HIT_WEIGHT_RANGE);
    }
    hitPoints_.push_back({position, weight});
    anyArrowHitted_ = true;
    if (arrows_.empty())
        ended_ = true;
    // Raised last, so listeners already see the updated hit points and Ended.
    OnArrowHitted.Raise(arrow);
}

void Barrage::TrackArrows() {
    Bounds box;
    if (!arrows_.empty()) {
        // Once a unit is hit the box is no longer built from the arrows, and only the weighted
        // middle follows them.
        if (!unitsHitted_) {
            // From the first arrow still in the scene: a destroyed one fails its steps, not this.
            bool started = false;
            for (const Ref<Arrow>& arrow : arrows_) {
                if (!arrow)
                    continue;
                Vector3 position = arrow->GetTransform().Position();
                if (!started)
                    box = Bounds(position, Vector3(0));
                box.Encapsulate(position);
                started = true;
            }
            for (const BarrageHitPoint& hit : hitPoints_) box.Encapsulate(hit.point);
        }
        // The middle is a weighted mean: three arrows in flight and one unit hit sum to 13, and
        // the hit has 10/13 of the pull. When no arrow is left but hits exist, the last middle
        // stays.
        float sum = float(arrows_.size());
        for (const BarrageHitPoint& hit : hitPoints_) sum += hit.weigth;
        Vector3 middle(0);
        for (const Ref<Arrow>& arrow : arrows_)
            if (arrow)
                middle += arrow->GetTransform().Position() / sum;
        for (const BarrageHitPoint& hit : hitPoints_) middle += hit.point * hit.weigth / sum;
        arrowsMiddle_ = middle;
    } else if (hitPoints_.empty()) {
        arrowsMiddle_ = referencePath_.StartPoint();
    }

    float s = t_ * arrowsSpeed;
    // Both times are clamped to the landing time, so the lead shrinks to nothing at the ground:
    // with landing at 4 and s at 3.9, it covers only 0.1.
    Vector3 ahead = referencePath_.Evaluate(std::clamp(s + LOOK_AHEAD, 0.0f, groundHitT_));
    Vector3 now = referencePath_.Evaluate(std::clamp(s, 0.0f, groundHitT_));
    lookPoint_ = arrowsMiddle_ + (ahead - now);

    const Camera* camera = Camera::Main();
    float fieldOfView = camera ? camera->FieldOfView() : DEFAULT_FIELD_OF_VIEW;
    float halfAngle = fieldOfView * 0.5f * math::DEG2RAD;
    // At a field of view of 60, a box 20 wide gives about 69; widths 10 and 30 are clamped to 60
    // and 100.
    distance_ = std::clamp(2 * box.Size().x / std::tan(halfAngle), MIN_DISTANCE, MAX_DISTANCE);
}

}  // namespace Bowsiege
