/*
 * Turns content records into unit and archetype descriptions. Each reader starts from a
 * default-constructed struct and passes the field's present value as the fallback, so an optional
 * number or colour left out keeps the default its struct declares. ReadUnit reads the arrow and
 * the settings itself and hands the nested look and physics records to the two local readers.
 */
#include "content/UnitDesc.h"

namespace Bowsiege {

namespace {

BowmanLook ReadBowmanLook(engine::ContentObject& f) {
    BowmanLook l;
    // The range starts above zero because the bowman builder normalises vectors made from these
    // sizes: an armLength of 0 would put the elbow on the shoulder and leave no direction.
    auto size = [&f](const char* key, float fallback) {
        return f.Optional(key).Number({0.01, 5}, fallback);
    };
    l.height = size("height", l.height);
    l.headSize = size("headSize", l.headSize);
    l.legLength = size("legLength", l.legLength);
    l.shoulderWidth = size("shoulderWidth", l.shoulderWidth);
    l.hipWidth = size("hipWidth", l.hipWidth);
    l.bodyDepth = size("bodyDepth", l.bodyDepth);
    l.armLength = size("armLength", l.armLength);
    l.armThickness = size("armThickness", l.armThickness);
    l.legThickness = size("legThickness", l.legThickness);
    l.bowLength = size("bowLength", l.bowLength);
    l.bowBend = size("bowBend", l.bowBend);
    l.bowThickness = size("bowThickness", l.bowThickness);
    auto colour = [&f](const char* key, engine::Vector4 fallback) {
        return f.Optional(key).Colour(fallback);
    };
    l.tunicColor = colour("tunicColor", l.tunicColor);
    l.skinColor = colour("skinColor", l.skinColor);
    l.hairColor = colour("hairColor", l.hairColor);
    l.trousersColor = colour("trousersColor", l.trousersColor);
    l.bootsColor = colour("bootsColor", l.bootsColor);
    l.beltColor = colour("beltColor", l.beltColor);
    l.bowWoodColor = colour("bowWoodColor", l.bowWoodColor);
    l.bowStringColor = colour("bowStringColor", l.bowStringColor);
    l.quiverColor = colour("quiverColor", l.quiverColor);
    l.fletchingColor = colour("fletchingColor", l.fletchingColor);
    l.eyeColor = colour("eyeColor", l.eyeColor);
    l.mainColor = colour("mainColor", l.mainColor);
    l.shadowColor = colour("shadowColor", l.shadowColor);
    return l;
}

BowmanPhysics ReadBowmanPhysics(engine::ContentObject& f) {
    BowmanPhysics p;
    // Masses stay above zero, as a rigid body needs; the drags below may be 0.
    auto mass = [&f](const char* key, float fallback) {
        return f.Optional(key).Number({0.01, 1000}, fallback);
    };
    p.capsuleRadius = f.Optional("capsuleRadius").Number({0.05, 2}, p.capsuleRadius);
    p.bodyMass = mass("bodyMass", p.bodyMass);
    p.hipsMass = mass("hipsMass", p.hipsMass);
    p.spineMass = mass("spineMass", p.spineMass);
    p.headMass = mass("headMass", p.headMass);
    p.upperArmMass = mass("upperArmMass", p.upperArmMass);
    p.forearmMass = mass("forearmMass", p.forearmMass);
    p.thighMass = mass("thighMass", p.thighMass);
    p.shinMass = mass("shinMass", p.shinMass);
    // At most 1, so a limb's capsule is no thicker than the limb: 0.1 thick at scale 0.8 gives a
    // radius of 0.04.
    p.colliderScale = f.Optional("colliderScale").Number({0.1, 1}, p.colliderScale);
    p.boneDrag = f.Optional("boneDrag").Number({0, 100}, p.boneDrag);
    p.boneAngularDrag = f.Optional("boneAngularDrag").Number({0, 100}, p.boneAngularDrag);
    // The joint limits have no keys here, so they keep the struct's defaults.
    return p;
}

}  // namespace

UnitDesc ReadUnit(engine::ContentObject& f) {
    UnitDesc u;
    u.arrow = f.Required("arrow").Ref<ArrowDesc>();
    // A reference, so the assignments below land in the returned unit.
    UnitSettings& s = u.settings;
    s.health = f.Optional("health").Number({0.01, 100000}, s.health);
    s.ragdollBlendTime = f.Optional("ragdollBlendTime").Number({0, 10}, s.ragdollBlendTime);
    s.fallDistance = f.Optional("fallDistance").Number({0.01, 100}, s.fallDistance);
    s.colorDuration = f.Optional("colorDuration").Number({0, 10}, s.colorDuration);
    s.damagePerLevel = f.Optional("damagePerLevel").Number({0, 100}, s.damagePerLevel);
    s.healthPerLevel = f.Optional("healthPerLevel").Number({0, 100}, s.healthPerLevel);
    u.look = f.Optional("look").Record(ReadBowmanLook);
    u.physics = f.Optional("physics").Record(ReadBowmanPhysics);
    return u;
}

UnitArchetypeDesc ReadUnitArchetype(engine::ContentObject& f) {
    UnitArchetypeDesc a;
    a.unit = f.Required("unit").Ref<UnitDesc>();
    // No fallback is passed: the struct's radius of 1 does not stand in for a missing one.
    a.radius = f.Required("radius").Number({0.1, 20});
    return a;
}

}  // namespace Bowsiege
