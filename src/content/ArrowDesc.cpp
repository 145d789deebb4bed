/*
 * Reads one arrow record into an ArrowDesc, checking ranges on the way. ReadArrow drives the work
 * and hands nested records to the helpers above it. Optional numbers and colours pass the field's
 * current value as the fallback, so the defaults live in the settings and look types, not here.
 * The hit mask, the ragdoll mask and the interactions are required.
 */
#include "content/ArrowDesc.h"

#include <set>
#include <string>

#include "content/LayerNames.h"

namespace Bowsiege {

namespace {

// The spellings that content may use; a new reaction needs a row here before an arrow can name it.
const engine::EnumName<ArrowInteractions> REACTIONS[] = {
    {"Pierce", ArrowInteractions::Pierce},
    {"Bounce", ArrowInteractions::Bounce},
    {"PierceAndAttach", ArrowInteractions::PierceAndAttach},
    {"Destroy", ArrowInteractions::Destroy},
};

const engine::EnumName<ArrowHead> HEADS[] = {
    {"Blade", ArrowHead::Blade},
    {"Bomb", ArrowHead::Bomb},
};

ArrowInteractionDesc ReadInteraction(engine::ContentObject& f) {
    ArrowInteractionDesc i;
    i.material = f.Required("material").Ref<PhysicsMaterialDesc>();
    i.reaction = f.Required("reaction").Enum(REACTIONS);
    return i;
}

// Writes straight into the arrow's settings, because the trail has no type of its own. Fields left
// out keep what the settings already hold.
void ReadTrail(engine::ContentObject& f, ArrowSettings& s) {
    s.trailWidth = f.Optional("width").Number({0, 1}, s.trailWidth);
    s.trailTime = f.Optional("time").Number({0, 10}, s.trailTime);
    s.trailColor = f.Optional("color").Colour(s.trailColor);
}

ArrowLook ReadArrowLook(engine::ContentObject& f) {
    // The head picks the look the other fields start from.
    const ArrowHead head = f.Optional("head").Enum(HEADS, ArrowHead::Blade);
    // This has to come before the other fields, since each falls back on the look chosen here. A
    // record with only head "Bomb" gives the whole bomb look; adding a length of 2 changes just
    // the length.
    ArrowLook l = head == ArrowHead::Bomb ? BombArrowLook() : ArrowLook{};
    l.length = f.Optional("length").Number({0.1, 5}, l.length);
    l.shaftThickness = f.Optional("shaftThickness").Number({0.001, 0.5}, l.shaftThickness);
    l.headLength = f.Optional("headLength").Number({0.01, 1}, l.headLength);
    l.headWidth = f.Optional("headWidth").Number({0.01, 1}, l.headWidth);
    l.bombRadius = f.Optional("bombRadius").Number({0.01, 1}, l.bombRadius);
    l.fletchingLength = f.Optional("fletchingLength").Number({0.01, 1}, l.fletchingLength);
    l.fletchingWidth = f.Optional("fletchingWidth").Number({0.01, 1}, l.fletchingWidth);
    l.shaftColor = f.Optional("shaftColor").Colour(l.shaftColor);
    l.headColor = f.Optional("headColor").Colour(l.headColor);
    l.fletchingColor = f.Optional("fletchingColor").Colour(l.fletchingColor);
    l.nockColor = f.Optional("nockColor").Colour(l.nockColor);
    l.mainColor = f.Optional("mainColor").Colour(l.mainColor);
    l.shadowColor = f.Optional("shadowColor").Colour(l.shadowColor);
    return l;
}

ExplosionEffectLook ReadExplosionEffect(engine::ContentObject& f) {
    ExplosionEffectLook l;
    l.fireColor = f.Optional("fireColor").Colour(l.fireColor);
    l.fadeColor = f.Optional("fadeColor").Colour(l.fadeColor);
    l.debrisColor = f.Optional("debrisColor").Colour(l.debrisColor);
    l.size = f.Optional("size").Number({0.01, 20}, l.size);
    l.speed = f.Optional("speed").Number({0, 100}, l.speed);
    // Size and lifetime must stay above zero, while speed and both counts may be 0, so an effect
    // can go without debris.
    l.lifetime = f.Optional("lifetime").Number({0.01, 10}, l.lifetime);
    l.fireCount = f.Optional("fireCount").Integer({0, 1000}, l.fireCount);
    l.debrisCount = f.Optional("debrisCount").Integer({0, 1000}, l.debrisCount);
    return l;
}

// Units and masonry have separate damage, force, radius and mask. The masonry values sit in a
// nested record that reuses the short key names, so "damage" means a different field at each
// level.
ArrowExplosionSettings ReadExplosion(engine::ContentObject& f) {
    ArrowExplosionSettings e;
    e.damage = f.Optional("damage").Number({0, 10000}, e.damage);
    e.force = f.Optional("force").Number({0, 100000}, e.force);
    e.radius = f.Optional("radius").Number({0.1, 100}, e.radius);
    e.unitsMask = ReadLayerMask(f.Optional("unitsMask"), e.unitsMask);
    // Read from nothing when absent, so that masonry takes the defaults.
    f.Optional("masonry").Record([&e](engine::ContentObject& m) {
        e.masonryDamage = m.Optional("damage").Number({0, 100000}, e.masonryDamage);
        e.masonryForce = m.Optional("force").Number({0, 100000}, e.masonryForce);
        e.masonryRadius = m.Optional("radius").Number({0.1, 100}, e.masonryRadius);
        e.masonryMask = ReadLayerMask(m.Optional("mask"), e.masonryMask);
        // Record returns what its reader returns; the values have already gone into e, so this
        // result is ignored.
        return 0;
    });
    e.effect = f.Optional("effect").Record(ReadExplosionEffect);
    return e;
}

}  // namespace

ArrowDesc ReadArrow(engine::ContentObject& f) {
    ArrowDesc a;
    ArrowSettings& s = a.settings;
    s.hitMask = ReadLayerMask(f.Required("hitMask"), s.hitMask);
    s.ragdollMask = ReadLayerMask(f.Required("ragdollMask"), s.ragdollMask);
    s.hitDamage = f.Optional("hitDamage").Number({0, 10000}, s.hitDamage);
    s.arrowLength = f.Optional("arrowLength").Number({0.1, 5}, s.arrowLength);
    s.cameraShake = f.Optional("cameraShake").Number({0, 100}, s.cameraShake);
    s.hitForce = f.Optional("hitForce").Number({0, 10000}, s.hitForce);
    s.torqueRange = f.Optional("torqueRange").Number({0, 3600}, s.torqueRange);
    // The one number here that may be negative, from -5 to 5.
    s.offset = f.Optional("offset").Number({-5, 5}, s.offset);
    s.bounceRadius = f.Optional("bounceRadius").Number({0.005, 1}, s.bounceRadius);

    auto interactions = f.Required("interactions");
    // Kept so that the duplicate check below can report the exact place of an entry after the
    // array has been read.
    const std::string interactionsPath = interactions.Path();
    a.interactions = interactions.Array(ReadInteraction);
    // An arrow reacts to a surface one way: a second entry would be a silent typo.
    std::set<std::string> seen;
    // With materials ground, wood, ground, the third insert fails and the error points at entry
    // [2], counted from zero. The repeated entry is reported but stays in the list.
    for (size_t i = 0; i < a.interactions.size(); ++i) {
        const std::string& name = a.interactions[i].material.Name();
        // Entries with an empty name are passed over, so two of them don't count as duplicates of
        // each other.
        if (!name.empty() && !seen.insert(name).second)
            f.Context().Error(interactionsPath + "[" + std::to_string(i) + "].material",
                              "material \"" + name + "\" is listed twice; expected each material once");
    }
    f.Optional("trail").Record([&s](engine::ContentObject& trail) {
        ReadTrail(trail, s);
        return 0;
    });
    // Both team colours are handled alike through pointers into the settings. Assigning only when
    // the key is present leaves an absent colour as the settings had it.
    for (auto [key, colour] : {std::pair{"playerColor", &s.playerColor}, std::pair{"aiColor", &s.aiColor}})
        if (auto field = f.Optional(key); field.Present())
            *colour = field.Colour();
    // Read even when absent, which gives the default blade look.
    a.look = f.Optional("look").Record(ReadArrowLook);
    // The presence test matters: reading an absent record would yield a default explosion, and
    // every arrow would then carry one. Without the key the optional stays empty.
    if (auto explosion = f.Optional("explosion"); explosion.Present())
        a.explosion = explosion.Record(ReadExplosion);
    return a;
}

}  // namespace Bowsiege
