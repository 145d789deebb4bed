#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/battle/Curve.h"
#include "gameplay/battle/ProjectilePath.h"

namespace Bowsiege {

// Draws a path as a row of dots that march slowly along it, fading and
// changing size towards its end. Show or hide the row by (de)activating the
// component's object; the dots are made once, at start, and reused.
class Trajectory final : public engine::Cloneable<Trajectory> {
public:
    // Look of one dot; copied prefabCount times under this object.
    engine::Ref<engine::SpriteRenderer> spritePrefab;
    // Path seconds between dot slots; also the period of the marching offset.
    float step = 0.2f;
    // How far each dot sits in front of the path, towards the viewer (-z).
    float stepForward = 5;
    // Path seconds drawn.
    float drawTime = 3;
    // By position along the drawn part: 0 opaque, 1 fully transparent.
    Curve transparencyCurve = Curve::Linear(0, 1);
    // Size factor by position along the drawn part.
    Curve sizeCurve = Curve::Linear(1, 0.5f);
    float spriteScale = 5;
    // Path seconds the dots creep forward per second of game time.
    float animationSpeed = 0.5f;
    // A dot's opacity where transparencyCurve reads 0.
    float spritesAlpha = 1;
    int prefabCount = 100;
    engine::Color color = engine::colors::WHITE;
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

    // Drawn from the next frame on.
    void Draw(const ProjectilePath& path) { path_ = path; }
    const std::optional<ProjectilePath>& Path() const { return path_; }
    // Dots shown for this step and draw time, before the dot count caps it.
    int DotSlots() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Place(engine::SpriteRenderer& dot, float pathTime) const;

    std::optional<ProjectilePath> path_;
};

}  // namespace Bowsiege
