#pragma once

#include "engine/content/ContentReader.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "graphics/Daylight.h"

namespace Bowsiege {

// One pose of the battle camera rig: the camera's offset in the rig and the rig's
// Euler angles in degrees.
struct CameraPoseDesc {
    engine::Vector3 offset{0};
    engine::Vector3 rotation{0};
};

struct BattleCameraDesc {
    // Vertical, degrees.
    float fieldOfView = 50;
    float farClip = 600;
    float closeZoom = 55;
    float farZoom = 75;
    CameraPoseDesc gameplay;
    CameraPoseDesc menu;
};

// The bonus chest: a box of `size` that arrows aim `height` above its foot.
struct ChestDesc {
    engine::Vector3 size{1.6f, 1.1f, 1.1f};
    float height = 1.1f;
    int health = 10;
    engine::Color body = engine::colors::Hex("#8B5A2B");
    engine::Color bands = engine::colors::Hex("#E0B040");
};

// The sparkle played on each unit at a gear upgrade.
struct LevelUpEffectDesc {
    engine::Color color = engine::colors::Hex("#FFE27A");
    int count = 24;
    float size = 0.5f;
    float speed = 4;
    float lifetime = 0.6f;
};

// The player's drag: the launch speed of a full-power drag, in world units per
// second. It must carry a shot across the castles' distance (up to about 230
// units from level 20 on), which the component's default of 20 does not.
struct PlayerSideDesc {
    float maxPower = 20;
};

// content/battle.json: what the battle scene lays out beside the castles and the ground.
struct BattleSceneDesc {
    BattleCameraDesc camera;
    ChestDesc chest;
    LevelUpEffectDesc levelUpEffect;
    PlayerSideDesc player;
    // The battle camera stands 55 to 170 away: the haze must start beyond that,
    // or it greys out the ground in front.
    DaylightLook daylight;
};

inline constexpr const char* BATTLE_SCENE_FILE = "battle.json";

// {"camera": {"fieldOfView", "farClip", "closeZoom", "farZoom",
//             "gameplay": {"offset": [x, y, z], "rotation": [x, y, z]}, "menu": {...}},
//  "chest": {"size": [x, y, z], "height", "health", "body": "#RRGGBB", "bands": "#RRGGBB"},
//  "levelUpEffect": {"color": "#RRGGBB", "count", "size", "speed", "lifetime"},
//  "player": {"maxPower"},
//  "daylight": {"sunDirection": [x, y, z], "sunIntensity", "shadowColor": "#RRGGBB",
//               "rimColor": "#RRGGBB", "rimStrength", "hazeColor": "#RRGGBB", "hazeStrength",
//               "hazeHeight", "hazeGradation", "hazeStart", "hazeDepth"}}
BattleSceneDesc ReadBattleScene(engine::ContentObject& fields);

}  // namespace Bowsiege
