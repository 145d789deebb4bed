/*
 * Turns the parsed battle scene record into a BattleSceneDesc. ReadBattleScene hands each section
 * to its own reader through Record, and that reader fills a default-constructed struct field by
 * field. Number, integer and colour reads pass the field's current value as the fallback, so the
 * defaults live in the structs and not here. Checks on a whole vector or on two fields together
 * follow the reads; they report an error at the field concerned and leave the value as read.
 */
#include "content/BattleSceneDesc.h"

namespace Bowsiege {

namespace {

CameraPoseDesc ReadPose(engine::ContentObject& f) {
    CameraPoseDesc pose;
    pose.offset = f.Required("offset").Vec3();
    pose.rotation = f.Required("rotation").Vec3();
    return pose;
}

BattleCameraDesc ReadCamera(engine::ContentObject& f) {
    BattleCameraDesc c;
    c.fieldOfView = f.Required("fieldOfView").Number({10, 120}, c.fieldOfView);
    c.farClip = f.Optional("farClip").Number({50, 5000}, c.farClip);
    c.closeZoom = f.Required("closeZoom").Number({1, 1000}, c.closeZoom);
    // The handle is kept so that the comparison below can report at farZoom itself. closeZoom has
    // to be read before that comparison.
    auto farZoom = f.Required("farZoom");
    c.farZoom = farZoom.Number({1, 1000}, c.farZoom);
    // An absent farZoom skips this check, so it does not draw this message as well. Equal
    // distances pass: with closeZoom 55, a farZoom of 55 is accepted and 54 is an error.
    if (farZoom.Present() && c.farZoom < c.closeZoom)
        farZoom.Error("expected a distance at least closeZoom");
    c.gameplay = f.Required("gameplay").Record(ReadPose);
    c.menu = f.Required("menu").Record(ReadPose);
    return c;
}

ChestDesc ReadChest(engine::ContentObject& f) {
    ChestDesc c;
    auto size = f.Required("size");
    c.size = size.Vec3(c.size);
    // The chest's width is also the step of the places tried beside the enemy castle.
    if (size.Present() && (glm::any(glm::lessThan(c.size, engine::Vector3(0.2f))) ||
                           glm::any(glm::greaterThan(c.size, engine::Vector3(10)))))
        size.Error("expected every size from 0.2 to 10");
    c.height = f.Required("height").Number({0.1, 20}, c.height);
    c.health = f.Required("health").Integer({1, 100000}, c.health);
    c.body = f.Optional("body").Colour(c.body);
    c.bands = f.Optional("bands").Colour(c.bands);
    return c;
}

LevelUpEffectDesc ReadLevelUpEffect(engine::ContentObject& f) {
    LevelUpEffectDesc e;
    e.color = f.Optional("color").Colour(e.color);
    e.count = f.Optional("count").Integer({1, 500}, e.count);
    e.size = f.Optional("size").Number({0.01, 10}, e.size);
    e.speed = f.Optional("speed").Number({0, 100}, e.speed);
    e.lifetime = f.Optional("lifetime").Number({0.05, 10}, e.lifetime);
    return e;
}

PlayerSideDesc ReadPlayerSide(engine::ContentObject& f) {
    PlayerSideDesc p;
    p.maxPower = f.Optional("maxPower").Number({1, 1000}, p.maxPower);
    return p;
}

DaylightLook ReadDaylight(engine::ContentObject& f) {
    DaylightLook d;
    auto sun = f.Optional("sunDirection");
    d.sunDirection = sun.Vec3(d.sunDirection);
    // A vector this short gives no usable direction. Longer ones keep the length they were written
    // with, since nothing here normalises them.
    if (sun.Present() && glm::length(d.sunDirection) < 1e-3f)
        sun.Error("expected a direction, not zero");
    d.sunIntensity = f.Optional("sunIntensity").Number({0, 10}, d.sunIntensity);
    d.shadowColor = f.Optional("shadowColor").Colour(d.shadowColor);
    d.rimColor = f.Optional("rimColor").Colour(d.rimColor);
    d.rimStrength = f.Optional("rimStrength").Number({0, 1}, d.rimStrength);
    d.hazeColor = f.Optional("hazeColor").Colour(d.hazeColor);
    d.hazeStrength = f.Optional("hazeStrength").Number({0, 1}, d.hazeStrength);
    d.hazeHeight = f.Optional("hazeHeight").Number({-1000, 1000}, d.hazeHeight);
    d.hazeGradation = f.Optional("hazeGradation").Number({0.01, 1000}, d.hazeGradation);
    auto start = f.Optional("hazeStart");
    d.hazeStart = start.Number({0, 10000}, d.hazeStart);
    auto depth = f.Optional("hazeDepth");
    d.hazeDepth = depth.Number({1, 10000}, d.hazeDepth);
    // The haze needs a stretch of distance between its start and its depth, so equal values fail
    // too: start 200 with depth 200 is an error. The comparison also runs when just one field is
    // given, against the other's default. The message goes to hazeDepth if the content has it,
    // otherwise to hazeStart, so it points at something the author wrote.
    if (d.hazeDepth <= d.hazeStart) {
        if (depth.Present())
            depth.Error("expected a distance beyond hazeStart");
        else
            start.Error("expected a distance nearer than hazeDepth");
    }
    return d;
}

}  // namespace

// A scene has to give its camera and chest; the other three sections may be left out.
BattleSceneDesc ReadBattleScene(engine::ContentObject& f) {
    BattleSceneDesc b;
    b.camera = f.Required("camera").Record(ReadCamera);
    b.chest = f.Required("chest").Record(ReadChest);
    b.levelUpEffect = f.Optional("levelUpEffect").Record(ReadLevelUpEffect);
    b.player = f.Optional("player").Record(ReadPlayerSide);
    b.daylight = f.Optional("daylight").Record(ReadDaylight);
    return b;
}

}  // namespace Bowsiege
