#pragma once

#include "engine/core/Math.h"

namespace Bowsiege {

// The battle's one ballistic model: forward along ±x, up and down in y under
// gravity, with optional constant drifts in y and z. Immutable once built.
// All arithmetic is in 32-bit floats so that every path is reproducible.
class ProjectilePath {
public:
    static constexpr float GRAVITY = 9.8f;

    // Aimed along +x with no drift; heightDiff is how far below the start the flight ends.
    ProjectilePath(float angle, float speed, const engine::Vector3& startPoint, float heightDiff);
    // As above along `direction` (+1 or -1).
    ProjectilePath(float heightDiff, float angle, float speed, const engine::Vector3& startPoint,
                   float direction);
    // Solves the speed that carries a shot launched at `angle` onto targetPoint:
    // a level-ground arc sheared onto the target, so Evaluate(T) is the target at
    // T = |dx| / (cos a × speed). Solvable for 0 < angle < 90 degrees and a
    // target off to the side; otherwise IsValid() is false and the path has
    // speed 0 and no drift: it drops straight down from its start.
    ProjectilePath(const engine::Vector3& startPoint, const engine::Vector3& targetPoint, float angle);

    // Degrees above the horizontal.
    float Angle() const { return angle_; }
    // World units per second.
    float Speed() const { return speed_; }
    float Direction() const { return direction_; }
    float HeightDiff() const { return heightDiff_; }
    const engine::Vector3& StartPoint() const { return startPoint_; }
    // False only for a solved path whose target cannot be reached at its angle.
    bool IsValid() const { return valid_; }

    // Position `t` seconds into the flight (t is not clamped).
    engine::Vector3 Evaluate(float t) const;
    // Seconds until the ballistic part has fallen |HeightDiff()| below the start.
    float FlightTime() const;

private:
    void SetAngle(float angle);

    float angle_ = 0;
    float speed_ = 0;
    engine::Vector3 startPoint_{0};
    float movementDiffY_ = 0;
    float movementDiffZ_ = 0;
    float direction_ = 1;
    float heightDiff_ = 0;
    bool valid_ = true;
    float sinA_ = 0;
    float cosA_ = 1;
};

}  // namespace Bowsiege
