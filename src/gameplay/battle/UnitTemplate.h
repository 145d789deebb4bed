#pragma once

#include <string>

#include "content/models/BowmanModel.h"
#include "engine/anim/BowmanAnimation.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/Unit.h"

namespace engine {
class World;
}

namespace Bowsiege {

// A unit template's settings beyond its model; the content builder fills it
// from content/units.json. Defaults are the components' own.
struct UnitSettings {
    float health = 10;
    float ragdollBlendTime = 0.1f;
    float fallDistance = 2;
    float colorDuration = 0.5f;
    float damagePerLevel = 0;
    float healthPerLevel = 0;
};

// Builds a bowman and makes it a unit template: Unit, UnitStats,
// UnitAnimations, RagdollContoller and an Animator on its root, wired to its
// bones, bow and hands, loosing `arrowTemplate`. The physics layers are the
// game's (DAMAGEABLE_LAYER for the capsule, RAGDOLL_LAYER for the bones,
// which no longer collide with each other), whatever `physics` says. The
// skeleton is turned under the root so that the unit faces +z like the
// animation clips and the seats expect (a seat's 90 degrees face +x).
Unit& BuildUnitTemplate(engine::World& world, const BowmanLook& look, const BowmanPhysics& physics,
                        Arrow& arrowTemplate, const UnitSettings& settings = {},
                        std::string name = "Bowman", const engine::BowmanMotion& motion = {});

}  // namespace Bowsiege
