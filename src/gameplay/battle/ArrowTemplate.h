#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/models/ArrowModel.h"
#include "engine/render/Color.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/ArrowInteractions.h"

namespace engine {
class World;
}

namespace Bowsiege {

// What an arrow template is made of beyond its model; the content builder
// fills it from content/arrows.json. Defaults are the Arrow's own.
struct ArrowSettings {
    int hitMask = ARROW_HIT_MASK;
    int ragdollMask = RAGDOLL_MASK;
    float hitDamage = 5;
    float arrowLength = 1;
    float cameraShake = 1;
    float hitForce = 10;
    float torqueRange = 45;
    float offset = 0;
    std::vector<ArrowInteractionSetting> interactions;

    float trailWidth = 0.15f;
    // Seconds a trail point lasts.
    float trailTime = 0.4f;
    engine::Color trailColor = engine::colors::WHITE;
    // The arrow's "_MainColor" on each side; none leaves the model's look.
    std::optional<engine::Color> playerColor;
    std::optional<engine::Color> aiColor;
    // Radius of the shape a bounced arrow falls with.
    float bounceRadius = 0.04f;
};

// Turns a built arrow model into an arrow template: an Arrow on its root (on
// ARROW_LAYER), a trail at the nock, the bounce shape and the side materials.
Arrow& BuildArrowTemplate(engine::World& world, const ArrowParts& parts,
                          const ArrowSettings& settings);
// Builds the model too.
Arrow& BuildArrowTemplate(engine::World& world, const ArrowLook& look,
                          const ArrowSettings& settings, std::string name = "Arrow");

}  // namespace Bowsiege
