#include "content/ArrowDesc.h"

#include <set>
#include <string>

#include "content/LayerNames.h"

namespace Bowsiege {

namespace {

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

TrailDesc ReadTrail(engine::ContentObject& f) {
    TrailDesc t;
    t.width = f.Optional("width").Number({0, 1}, t.width);
    t.time = f.Optional("time").Number({0, 10}, t.time);
    t.color = f.Optional("color").Colour(t.color);
    return t;
}

ArrowLook ReadArrowLook(engine::ContentObject& f) {
    // The head picks the look the other fields start from.
    const ArrowHead head = f.Optional("head").Enum(HEADS, ArrowHead::Blade);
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

}  // namespace

ArrowDesc ReadArrow(engine::ContentObject& f) {
    ArrowDesc a;
    auto hitMask = f.Required("hitMask");
    a.hitMask = ReadLayerMask(hitMask, a.hitMask);
    auto ragdollMask = f.Required("ragdollMask");
    a.ragdollMask = ReadLayerMask(ragdollMask, a.ragdollMask);
    a.hitDamage = f.Optional("hitDamage").Number({0, 10000}, a.hitDamage);
    a.arrowLength = f.Optional("arrowLength").Number({0.1, 5}, a.arrowLength);
    a.cameraShake = f.Optional("cameraShake").Number({0, 100}, a.cameraShake);
    a.hitForce = f.Optional("hitForce").Number({0, 10000}, a.hitForce);
    a.torqueRange = f.Optional("torqueRange").Number({0, 3600}, a.torqueRange);
    a.offset = f.Optional("offset").Number({-5, 5}, a.offset);

    auto interactions = f.Required("interactions");
    const std::string interactionsPath = interactions.Path();
    a.interactions = interactions.Array(ReadInteraction);
    // An arrow reacts to a surface one way: a second entry would be a silent typo.
    std::set<std::string> seen;
    for (size_t i = 0; i < a.interactions.size(); ++i) {
        const std::string& name = a.interactions[i].material.Name();
        if (!name.empty() && !seen.insert(name).second)
            f.Context().Error(interactionsPath + "[" + std::to_string(i) + "].material",
                              "material \"" + name + "\" is listed twice; expected each material once");
    }
    a.trail = f.Optional("trail").Record(ReadTrail);
    for (auto [key, colour] : {std::pair{"playerColor", &a.playerColor}, std::pair{"aiColor", &a.aiColor}})
        if (auto field = f.Optional(key); field.Present())
            *colour = field.Colour();
    a.look = f.Optional("look").Record(ReadArrowLook);
    return a;
}

}  // namespace Bowsiege
