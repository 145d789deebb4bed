/*
 * Reads one physics material: friction and bounciness must be given, while the two combine modes
 * keep their defaults when left out.
 */
#include "content/PhysicsMaterialDesc.h"

namespace Bowsiege {

namespace {

using engine::PhysicsMaterialCombine;

const engine::EnumName<PhysicsMaterialCombine> COMBINE_MODES[] = {
    {"Average", PhysicsMaterialCombine::Average},
    {"Minimum", PhysicsMaterialCombine::Minimum},
    {"Multiply", PhysicsMaterialCombine::Multiply},
    {"Maximum", PhysicsMaterialCombine::Maximum},
};

}  // namespace

PhysicsMaterialDesc ReadPhysicsMaterial(engine::ContentObject& fields) {
    PhysicsMaterialDesc m;
    // Above 2 is no surface we build; it is a typing slip (60 for 0.60).
    m.friction = fields.Required("friction").Number({0, 2});
    // At 1 a body rebounds with all its speed; a higher value would add energy at each bounce.
    m.bounciness = fields.Required("bounciness").Number({0, 1});
    m.frictionCombine = fields.Optional("frictionCombine").Enum(COMBINE_MODES, m.frictionCombine);
    m.bounceCombine = fields.Optional("bounceCombine").Enum(COMBINE_MODES, m.bounceCombine);
    return m;
}

}  // namespace Bowsiege
