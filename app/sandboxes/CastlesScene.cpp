// `bowsiege --scene castles`: every castle template of the content on generated
// ground, a collection or two to a row, so that the castles of each kind of level
// can be told apart at a glance. `bowsiege --scene castles-demolish`: one castle
// on the battle's ground, blown open at a tower's foot and then picked apart
// piece by piece in its middle, its loose parts falling as clusters.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Sandboxes.h"
#include "app/sandboxes/Daylight.h"
#include "content/BattleTemplates.h"
#include "content/CastleTemplates.h"
#include "content/DestructionMaterials.h"
#include "content/GameContent.h"
#include "content/GroundTemplates.h"
#include "content/PhysicsMaterials.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/Layers.h"
#include "gameplay/destruction/DestructionBody.h"
#include "gameplay/destruction/DestructionExplosion.h"
#include "gameplay/targets/Explosion.h"
#include "gameplay/targets/ExplosionEffect.h"
#include "src/graphics/SceneLighting.h"

namespace bowsiege {

namespace {

using namespace engine;
using namespace Bowsiege;

// The gallery: rows this far apart, castles this far apart along a row.
constexpr float ROW_SPACING = 24;
constexpr float CASTLE_GAP = 5;
// How far from its place in the row a castle may stand, to find flat ground.
constexpr float PLACEMENT_SLACK = 4;
// Below a gallery row's grass, so that the earth hides none of the row beneath.
constexpr float GALLERY_EARTH = 5;
// The lowest row stands this high, above the haze that lies on low ground.
constexpr float GALLERY_FLOOR = 12;
constexpr float GALLERY_FLAT_WIDTH = 6;
constexpr float CAMERA_FIELD_OF_VIEW = 50;
constexpr float PORTRAIT = 9.0f / 16.0f;

// The rows of the gallery, top to bottom: collection names and the templates' indices.
struct GalleryRow {
    std::vector<std::pair<const char*, int>> castles;
};
const GalleryRow GALLERY[] = {
    {{{"player", 0}, {"player", 1}, {"player", 2}}},
    {{{"player", 3}, {"player", 4}}},
    {{{"Default", 0}, {"Default", 1}, {"Default", 2}}},
    {{{"Default", 3}, {"Default", 4}, {"Default", 5}}},
    {{{"Gold", 0}, {"Boss", 0}, {"Draka", 0}}},
    {{{"Boss", 1}, {"Boss", 2}}},
};

// What every castles scene stands on: the content's templates built into the world.
struct CastleWorld {
    PhysicsMaterials physics;
    BattleTemplates battle;
    DestructionMaterials masonry;
    CastleTemplates castles;

    explicit CastleWorld(World& world, const ContentSet& content)
        : physics(world, content.Table<PhysicsMaterialDesc>()),
          battle(world, content, physics),
          masonry(world, content.Table<DestructionMaterialDesc>()),
          castles(world, content, battle, masonry) {}
};

World& PrepareWorld() {
    World& world = World::Current();
    world.System<RenderSystem>();
    world.System<PhysicsWorld>();
    AddDaylight(world);
    return world;
}

// The castle's width from its pieces' colliders, as the template stands.
float TemplateWidth(const Castle& castle) {
    float left = 0, right = 0;
    for (const Collider* c : castle.Owner().GetComponentsInChildren<Collider>(true)) {
        const Vector3 p = c->GetTransform().Position() - castle.GetTransform().Position();
        left = std::min(left, p.x - 2);
        right = std::max(right, p.x + 2);
    }
    return right - left;
}

// Sets the castles up once the scene is running, as the level does after placing
// them: their modules and zones are active only then.
class CastlesSetup final : public Cloneable<CastlesSetup> {
public:
    std::vector<Ref<Castle>> castles;

protected:
    void Start() override {
        for (const Ref<Castle>& castle : castles)
            if (castle)
                castle->Setup(0);
    }
};

CastlesSetup& AddCastlesSetup(World& world) {
    return world.CreateObject("Castles Setup").AddComponent<CastlesSetup>();
}

Castle& Raise(World& world, CastlesSetup& setup, Ground& ground, const Castle& castle, float x,
              int seed) {
    auto& copy = *world.Instantiate(castle.Owner()).GetComponent<Castle>();
    ground.PlaceCastle(copy, x - PLACEMENT_SLACK, x + PLACEMENT_SLACK, seed);
    setup.castles.emplace_back(&copy);
    return copy;
}

Camera& AddCamera(World& world, const Vector3& lookAt, float distance, float pitch) {
    SceneObject& eye = world.CreateObject("Main Camera");
    const Quaternion rotation = math::Euler(pitch, 0, 0);
    eye.GetTransform().SetRotation(rotation);
    eye.GetTransform().SetPosition(lookAt - rotation * Vector3(0, 0, distance));
    auto& camera = eye.AddComponent<Camera>();
    camera.SetFieldOfView(CAMERA_FIELD_OF_VIEW);
    camera.SetFarClipPlane(distance * 3);
    return camera;
}

// How far back a camera must stand to see `width` across and `height` up.
float FramingDistance(float width, float height) {
    const float tanHalf = std::tan(glm::radians(CAMERA_FIELD_OF_VIEW / 2));
    return std::max(height / 2 / tanHalf, width / 2 / (tanHalf * PORTRAIT));
}

void BuildCastlesScene(Scene&) {
    World& world = PrepareWorld();
    const ContentSet& content = GameContent::Current();
    CastleWorld templates(world, content);
    GroundDesc gallery = content.Document<GroundDesc>();
    gallery.earthDepth = GALLERY_EARTH;
    // Short flat pieces, so that a row's castles find ground side by side: a castle
    // stands in the middle of its piece, and the battle's pieces hold one castle each.
    gallery.flat.bounds.extents.x = GALLERY_FLAT_WIDTH / 2;
    GroundTemplates ground(world, gallery, templates.physics.Find("ground"));

    CastlesSetup& setup = AddCastlesSetup(world);
    float widest = 0;
    const int rows = int(std::size(GALLERY));
    for (int r = 0; r < rows; ++r) {
        const GalleryRow& row = GALLERY[r];
        std::vector<const Castle*> castles;
        float width = 0;
        for (const auto& [collection, index] : row.castles) {
            castles.push_back(templates.castles.FindCollection(collection)->GetCastlePrefab(index));
            width += TemplateWidth(*castles.back()) + CASTLE_GAP;
        }
        widest = std::max(widest, width);
        Ground& strip =
            ground.AddGround(world, "Ground " + std::to_string(r),
                             Vector3(0, GALLERY_FLOOR + float(rows - 1 - r) * ROW_SPACING, 0));
        strip.BuildGround(1, r);
        float x = -width / 2;
        for (const Castle* castle : castles) {
            const float w = TemplateWidth(*castle);
            Raise(world, setup, strip, *castle, x + (w + CASTLE_GAP) / 2, r);
            x += w + CASTLE_GAP;
        }
    }
    const float height = float(rows) * ROW_SPACING;
    // The haze lies low: the rows climb above it.
    AddCamera(world, {0, ground.Offset().y + GALLERY_FLOOR + height / 2 - ROW_SPACING * 0.4f, 0},
              FramingDistance(widest, height), 4);
}

// The castle the demolition breaks.
constexpr const char* DEMOLISHED_COLLECTION = "Default";
constexpr int DEMOLISHED_INDEX = 2;
// Blasts in seconds from the start, placed from the castle's foot. Each brings a part
// down, spaced so that something is falling all through the first seven seconds.
struct TimedBlast {
    float at;
    Vector3 offset;
};
constexpr TimedBlast BLASTS[] = {
    {0.8f, {-4.8f, 1.5f, 0}},  // the left tower above its anchored row: its top falls free
    {3.4f, {4.8f, 1.5f, 0}},   // the right tower the same way
    {5.9f, {0, 1.5f, 0}},      // what stands of the wall's middle
};
constexpr float BLAST_RADIUS = 5;
constexpr float BLAST_FORCE = 3000;
constexpr float BLAST_DAMAGE = 1000;
// Between the blasts, pieces of the wall's middle are knocked out one by one.
constexpr float PICK_START = 1.6f;
constexpr float PICK_INTERVAL = 0.2f;
constexpr float PICK_RADIUS = 2.5f;
constexpr float PICK_DAMAGE = 999;
// Far enough that the haze keeps to the distance, off the ground in front.
constexpr float HAZE_START_PER_DISTANCE = 1.5f;
constexpr float HAZE_DEPTH_PER_DISTANCE = 4;

// Blows the castle open part by part and knocks out pieces near its middle in between.
class Demolition final : public Cloneable<Demolition> {
public:
    Ref<SceneObject> blastEffect;
    Vector3 foot{0};
    Vector3 pickAt{0};

protected:
    void Start() override {
        StartRoutine(Blasts());
        StartRoutine(Picks());
    }

private:
    Routine Blasts() {
        float now = 0;
        for (const TimedBlast& blast : BLASTS) {
            co_await WaitSeconds(blast.at - now);
            now = blast.at;
            Blast(foot + blast.offset);
        }
    }

    void Blast(const Vector3& at) {
        SceneObject& blast = GetWorld().CreateObject("Blast");
        blast.GetTransform().SetPosition(at);
        auto& explosion = blast.AddComponent<DestructionExplosion>();
        explosion.radius = BLAST_RADIUS;
        explosion.force = BLAST_FORCE;
        explosion.damage = BLAST_DAMAGE;
        explosion.mask = LayerMask(CASTLE_LAYER) | LayerMask(BROKEN_PIECES_LAYER);
        explosion.Explode();
        SpawnEffect(blastEffect.Get(), at);
    }

    Routine Picks() {
        co_await WaitSeconds(PICK_START);
        for (;;) {
            if (DestructionPiece* piece = NearestStandingPiece())
                piece->Damage({PICK_DAMAGE, {}, Vector3(0), Vector3(0)});
            co_await WaitSeconds(PICK_INTERVAL);
        }
    }

    DestructionPiece* NearestStandingPiece() const {
        DestructionPiece* nearest = nullptr;
        float best = PICK_RADIUS;
        for (DestructionPiece* piece : GetWorld().FindObjectsOfType<DestructionPiece>()) {
            if (piece->broken || piece->isKinematic || !piece->body)
                continue;
            const float d = glm::distance(piece->GetTransform().Position(), pickAt);
            if (d < best) {
                best = d;
                nearest = piece;
            }
        }
        return nearest;
    }
};

void BuildDemolishScene(Scene&) {
    World& world = PrepareWorld();
    auto& lighting = *world.FindObjectOfType<Bowsiege::SceneLighting>();  // from AddDaylight
    const ContentSet& content = GameContent::Current();
    CastleWorld templates(world, content);
    GroundTemplates ground(world, content.Document<GroundDesc>(), templates.physics.Find("ground"));
    Ground& strip = ground.AddGround(world);
    strip.BuildGround(0, 0);

    const Castle& chosen =
        *templates.castles.FindCollection(DEMOLISHED_COLLECTION)->GetCastlePrefab(DEMOLISHED_INDEX);
    Castle& castle = Raise(world, AddCastlesSetup(world), strip, chosen, 0, 0);
    const Vector3 foot = castle.GetTransform().Position();

    auto& demolition = world.CreateObject("Demolition").AddComponent<Demolition>();
    demolition.blastEffect = &BuildExplosionEffect(world, ExplosionEffectLook{}, "Blast Effect");
    demolition.foot = foot;
    demolition.pickAt = foot + Vector3(0, 1.5f, 0);
    const float distance = FramingDistance(20, 16);
    AddCamera(world, foot + Vector3(0, 3, 0), distance, 10);
    lighting.fogStart = distance * HAZE_START_PER_DISTANCE;
    lighting.fogDepth = distance * HAZE_DEPTH_PER_DISTANCE;
}

}  // namespace

BOWSIEGE_SANDBOX(castles, "every castle template on generated ground, a row per collection or two",
                 BuildCastlesScene);
// The macro's name is an identifier; this sandbox's has a dash.
static const bool registered_sandbox_castles_demolish = Sandboxes::Add(
    Sandbox{"castles-demolish", "one castle blown open and picked apart into falling clusters",
            BuildDemolishScene});

}  // namespace bowsiege
