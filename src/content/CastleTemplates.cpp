/*
 * Builds a template object tree for each castle description and gathers the castles into
 * collections. The constructor does all the building: first the shared explosion effects, then the
 * castles, then the collections that point at them. BuildCastle goes down through modules to
 * blocks, balloons, stack zones and barrels, and AddPiece makes the parts of a block. Meshes and
 * cloth materials are cached under text keys made from their measurements and colours, so equal
 * parts share one asset across castles.
 */
#include "content/CastleTemplates.h"

#include <cstdio>

#include "content/models/CastleModel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Layers.h"
#include "gameplay/castle/CastleFlag.h"
#include "gameplay/castle/CastleModule.h"
#include "gameplay/castle/CastleStackZone.h"
#include "gameplay/destruction/DestructionBody.h"
#include "gameplay/destruction/DestructionBodyKinematic.h"
#include "gameplay/destruction/RigidBodyUnitsDamager.h"
#include "gameplay/targets/Balloon.h"
#include "gameplay/targets/BalloonModule.h"
#include "gameplay/targets/ExplosionEffect.h"
#include "gameplay/targets/ExplosiveBarrel.h"

namespace Bowsiege {

using namespace engine;

namespace {

// Merlons stand on the front edge of a wall, this deep and this share of a course high.
constexpr float MERLON_DEPTH = 0.4f;
// Multiplied by the height of one piece in BuildBlock: pieces 1 high carry merlons 0.8 high.
constexpr float MERLON_HEIGHT = 0.8f;
// A tower's roof is this share of its width high.
constexpr float ROOF_HEIGHT = 0.9f;
constexpr float FLAG_HEIGHT = 2.2f;
// A constant, which is why the platform's mesh key holds only its x and z.
constexpr float PLATFORM_THICKNESS = 0.4f;
const Vector3 BARREL_SIZE{0.8f, 1.1f, 0.8f};

// Writes the kind and then each number with three decimals: "cloth" with 0.5, 0 and 1 gives "cloth
// 0.500 0.000 1.000". Numbers that round to the same three decimals give the same key and so share
// an asset. Each kind needs a fixed order of numbers, since the key does not say what they are.
std::string Key(const char* kind, std::initializer_list<float> numbers) {
    std::string key = kind;
    char buffer[24];
    for (float n : numbers) {
        std::snprintf(buffer, sizeof buffer, " %.3f", double(n));
        key += buffer;
    }
    return key;
}

}  // namespace

CastleTemplates::CastleTemplates(World& world, const ContentSet& content,
                                 const BattleTemplates& battle,
                                 const DestructionMaterials& materials)
    : world_(world),
      battle_(battle),
      materials_(materials),
      lit_(world.System<RenderSystem>().DefaultMaterial(ShaderKind::Lit, BlendMode::Opaque)) {
    // Both effects must exist before the first castle is built: BuildBalloon dereferences
    // balloonPop_, and AddBarrel stores barrelBlast_ in each barrel.
    barrelBlast_ = &BuildExplosionEffect(world, ExplosionEffectLook{}, "Barrel Blast");
    ExplosionEffectLook pop;
    pop.fireColor = colors::Hex("#FFF6E5");
    pop.debrisCount = 0;
    pop.size = 0.8f;
    balloonPop_ = &BuildExplosionEffect(world, pop, "Balloon Pop");
    // Castles come before collections, because the loop below fills its prefab lists through
    // FindCastle.
    for (const auto& [name, desc] : content.Table<CastleDesc>())
        castles_[name] = &BuildCastle(name, desc);
    for (const auto& [name, desc] : content.Table<CastleCollectionDesc>()) {
        auto& collection = world.AddAsset<CastleCollection>(name);
        // Names are resolved at load, so every castle is there.
        for (const ContentRef<CastleDesc>& castle : desc.castles)
            collection.castlePrefabs.emplace_back(FindCastle(castle.Name()));
        collections_[name] = &collection;
    }
}

Castle* CastleTemplates::FindCastle(std::string_view name) const {
    auto it = castles_.find(name);
    return it == castles_.end() ? nullptr : it->second.Get();
}

CastleCollection* CastleTemplates::FindCollection(std::string_view name) const {
    auto it = collections_.find(name);
    return it == collections_.end() ? nullptr : it->second;
}

// The root comes from CreateTemplate, and everything below it is created as a child, so the whole
// castle is one tree under its Castle component.
Castle& CastleTemplates::BuildCastle(const std::string& name, const CastleDesc& desc) {
    SceneObject& root = world_.CreateTemplate(name);
    root.SetLayer(CASTLE_LAYER);
    auto& castle = root.AddComponent<Castle>();
    for (const CastleModuleDesc& module : desc.modules) BuildModule(root, module);
    return castle;
}

// Blocks, zones, barrels and the balloon are all children of the module object, so their positions
// are in the module's space and they follow it when it moves.
void CastleTemplates::BuildModule(SceneObject& castle, const CastleModuleDesc& desc) {
    SceneObject& module = world_.CreateObject("Module", &castle.GetTransform());
    module.SetLayer(CASTLE_LAYER);
    module.GetTransform().SetLocalPosition(desc.position);
    module.AddComponent<CastleModule>().dynamic = desc.balloon.has_value();
    for (const CastleBlockDesc& block : desc.blocks) BuildBlock(module, block);
    if (desc.balloon)
        BuildBalloon(module, *desc.balloon);
    for (const CastleZoneDesc& zone : desc.zones) {
        SceneObject& o = world_.CreateObject("Stack Zone", &module.GetTransform());
        o.GetTransform().SetLocalPosition(zone.position);
        // The zone's rectangle is stored as the object's scale, with the second size going to z:
        // [3, 2] becomes (3, 1, 2). Anything parented to the zone would be scaled along with it.
        o.GetTransform().SetLocalScale({zone.size.x, 1, zone.size.y});
        o.AddComponent<CastleStackZone>().archetype = battle_.FindArchetype(zone.archetype.Name());
    }
    for (const Vector3& at : desc.barrels) AddBarrel(module, at);
}

// Lays out a grid of bricks under one root, tops it with a roof or merlons, and then puts the body
// and destruction components on that root. The root's origin is the middle of the block's foot, so
// x and z run to both sides of it and y starts at 0.
void CastleTemplates::BuildBlock(SceneObject& module, const CastleBlockDesc& desc) {
    const bool tower = desc.kind == CastleBlockKind::Tower;
    SceneObject& root = world_.CreateObject(tower ? "Tower" : "Wall", &module.GetTransform());
    root.SetLayer(CASTLE_LAYER);
    root.GetTransform().SetLocalPosition(desc.position);

    const Vector3 s = desc.pieceSize;
    const Vector3 size = desc.Size();
    const Color top = desc.trim.value_or(desc.stone);
    // This and trim are references into meshes_ and are used after further meshes have been added.
    // The container must therefore keep its elements in place when it grows.
    const MeshPtr& stone =
        SharedMesh(Key("brick", {s.x, s.y, s.z, desc.stone.x, desc.stone.y, desc.stone.z}),
                   [&] { return castle_model::BrickPiece(s, desc.stone); });
    // Uses the same key pattern as the stone brick, so a block without a trim colour gets the very
    // same mesh for its top row.
    const MeshPtr& trim = SharedMesh(Key("brick", {s.x, s.y, s.z, top.x, top.y, top.z}),
                                     [&] { return castle_model::BrickPiece(s, top); });
    const auto [columns, rows, depth] = desc.pieces;
    SceneObject* middleTop = nullptr;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            for (int k = 0; k < depth; ++k) {
                // The centre of the piece. With 4 columns of width 1 the x values run from -2 +
                // 0.5 = -1.5 to 1.5, and the lowest row of height 1 sits at y 0.5.
                const Vector3 at{-size.x / 2 + (float(column) + 0.5f) * s.x,
                                 (float(row) + 0.5f) * s.y, -size.z / 2 + (float(k) + 0.5f) * s.z};
                SceneObject& piece = AddPiece(root, "Piece", at, row == rows - 1 ? trim : stone);
                piece.GetComponent<BoxCollider>()->SetSize(s);
                // Marks the bottom row, which anchors the block to the ground. In a block of one
                // row, these pieces are the top row as well.
                if (row == 0)
                    piece.AddComponent<DestructionBodyKinematic>();
                // Remembers the top piece at the front, on the -z side, that will hold a wall's
                // flag. The division rounds down: 5 columns give index 2, the exact middle, and 4
                // columns also give 2, just right of it.
                if (row == rows - 1 && column == columns / 2 && k == 0)
                    middleTop = &piece;
            }

    if (tower) {
        // The height follows from the width alone: a tower 3 wide gets a roof 2.7 high, whatever
        // its depth.
        const Vector3 roofSize{size.x, size.x * ROOF_HEIGHT, size.z};
        const MeshPtr& mesh =
            SharedMesh(Key("roof", {roofSize.x, roofSize.y, roofSize.z, desc.roof.x, desc.roof.y,
                                    desc.roof.z, top.x, top.y, top.z}),
                       [&] { return castle_model::Roof(roofSize, desc.roof, top); });
        SceneObject& roof = AddPiece(root, "Roof", {0, size.y, 0}, mesh);
        auto& box = *roof.GetComponent<BoxCollider>();
        // The box covers the lower half of the roof only. For a roof 2.7 high it is 1.35 high and
        // centred at 0.675, so it reaches from the roof's foot to mid-height.
        box.SetSize({roofSize.x, roofSize.y * 0.5f, roofSize.z});
        box.SetCenter({0, roofSize.y * 0.25f, 0});
        // The foot is set 0.1 below the roof's full height so that the pole starts inside the tip.
        // The flag is a child of the roof and moves with it.
        if (desc.flag)
            AddFlag(roof, {0, roofSize.y - 0.1f, 0}, *desc.flag);
    } else {
        const Vector3 merlon{s.x * 0.6f, s.y * MERLON_HEIGHT, MERLON_DEPTH};
        // The depth is missing from the key because it is the constant MERLON_DEPTH. If it ever
        // varies, it must join the key.
        const MeshPtr& mesh = SharedMesh(
            Key("merlon",
                {merlon.x, merlon.y, top.x, top.y, top.z, desc.roof.x, desc.roof.y, desc.roof.z}),
            [&] { return castle_model::Merlon(merlon, top, desc.roof); });
        // Every second column gets a merlon, starting with the first: columns 0, 2 and 4 of 5, but
        // 0 and 2 of 4, which leaves the last one bare.
        for (int column = 0; column < columns; column += 2) {
            const Vector3 at{-size.x / 2 + (float(column) + 0.5f) * s.x, size.y,
                             -size.z / 2 + MERLON_DEPTH / 2};
            SceneObject& piece = AddPiece(root, "Merlon", at, mesh);
            auto& box = *piece.GetComponent<BoxCollider>();
            box.SetSize(merlon);
            // The merlon is placed by its foot, so its box is raised by half its height.
            box.SetCenter({0, merlon.y / 2, 0});
        }
        // The offset is from the centre of the brick, so the foot stands on its top face at the
        // back edge. That is behind the merlons as long as a brick is deeper than MERLON_DEPTH.
        if (desc.flag && middleTop)
            AddFlag(*middleTop, {0, s.y / 2, s.z / 2}, *desc.flag);
    }

    // The block has a single body, here on the root; the pieces get colliders but no Rigidbody of
    // their own.
    auto& body = root.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    root.AddComponent<DestructionBody>().material = materials_.Find(desc.material.Name());
    root.AddComponent<RigidBodyUnitsDamager>();
}

// Adds a platform and a balloon to the module and links both in a BalloonModule component. The
// module and the platform each get a kinematic Rigidbody.
void CastleTemplates::BuildBalloon(SceneObject& module, const CastleBalloonDesc& desc) {
    module.AddComponent<Rigidbody>().SetIsKinematic(true);

    SceneObject& platform = world_.CreateObject("Platform", &module.GetTransform());
    platform.SetLayer(CASTLE_LAYER);
    const Vector3 plank{desc.platformSize.x, PLATFORM_THICKNESS, desc.platformSize.y};
    // Lowered by half its thickness, so that the platform's top lies at the module's y of 0, where
    // units and blocks placed at height 0 stand.
    platform.GetTransform().SetLocalPosition({0, -PLATFORM_THICKNESS / 2, 0});
    platform.AddComponent<MeshFilter>().SetSharedMesh(SharedMesh(
        Key("platform", {plank.x, plank.z}), [&] { return castle_model::Platform(plank); }));
    platform.AddComponent<MeshRenderer>().SetSharedMaterial(lit_);
    platform.AddComponent<BoxCollider>().SetSize(plank);
    auto& platformBody = platform.AddComponent<Rigidbody>();
    platformBody.SetIsKinematic(true);
    platform.AddComponent<RigidBodyUnitsDamager>();

    SceneObject& balloon = world_.CreateObject("Balloon", &module.GetTransform());
    balloon.SetLayer(CASTLE_LAYER);
    balloon.GetTransform().SetLocalPosition({0, desc.height, 0});
    // The mesh is made from the height and the platform's size as well as the radius and colour,
    // so all of them are in the key. Leaving one out would hand a balloon the mesh of a
    // differently sized module.
    balloon.AddComponent<MeshFilter>().SetSharedMesh(SharedMesh(
        Key("balloon",
            {desc.radius, desc.color.x, desc.color.y, desc.color.z, desc.height, plank.x, plank.z}),
        [&] {
            return castle_model::Balloon(desc.radius, desc.color, desc.height, desc.platformSize);
        }));
    balloon.AddComponent<MeshRenderer>().SetSharedMaterial(lit_);
    balloon.AddComponent<SphereCollider>().SetRadius(desc.radius);
    auto& target = balloon.AddComponent<Balloon>();
    target.targetHeight = 0;
    target.popVfx = balloonPop_->GetComponent<ParticleSystem>();

    // Comes last because it needs the addresses of the balloon target and the platform body
    // created above.
    auto& floating = module.AddComponent<BalloonModule>();
    floating.balloon = &target;
    floating.platform = &platformBody;
    floating.noiseMovementScale = desc.driftScale;
    floating.noiseMovementSpeed = desc.driftSpeed;
    floating.anglesRotationMod = desc.tilt;
}

// The foot is given in the holder's space. The holder is a roof or a brick, so the flag goes
// wherever that piece goes.
void CastleTemplates::AddFlag(SceneObject& holder, const Vector3& localFoot, const Color& color) {
    SceneObject& flag = world_.CreateObject("Flag", &holder.GetTransform());
    flag.SetLayer(CASTLE_LAYER);
    flag.GetTransform().SetLocalPosition(localFoot);
    // One mesh serves every flag, since its height is constant and the colour comes from the
    // second material. The order of the two materials has to match the parts of the mesh.
    flag.AddComponent<MeshFilter>().SetSharedMesh(
        SharedMesh("flag", [] { return castle_model::Flag(FLAG_HEIGHT); }));
    flag.AddComponent<MeshRenderer>().SetSharedMaterials({lit_, ClothMaterial(color)});
    // The level pack's symbol shows on the cloth.
    SceneObject& symbol = world_.CreateObject("Symbol", &flag.GetTransform());
    // With a flag 2.2 high this is x 0.55 and y 1.87, moved slightly towards -z so that the symbol
    // lies in front of the cloth.
    symbol.GetTransform().SetLocalPosition({FLAG_HEIGHT * 0.25f, FLAG_HEIGHT * 0.85f, -0.05f});
    symbol.GetTransform().SetLocalScale(Vector3(0.5f));
    // Hidden until the level gives the flag a symbol: without a sprite it is a white square.
    symbol.AddComponent<SpriteRenderer>().SetEnabled(false);
    flag.AddComponent<CastleFlag>();
}

// The position is the barrel's foot, so the box, 1.1 high, is centred 0.55 above it.
void CastleTemplates::AddBarrel(SceneObject& module, const Vector3& position) {
    SceneObject& barrel = world_.CreateObject("Explosive Barrel", &module.GetTransform());
    barrel.SetLayer(CASTLE_LAYER);
    barrel.GetTransform().SetLocalPosition(position);
    barrel.AddComponent<MeshFilter>().SetSharedMesh(
        SharedMesh("barrel", [] { return castle_model::Barrel(BARREL_SIZE); }));
    barrel.AddComponent<MeshRenderer>().SetSharedMaterial(lit_);
    auto& box = barrel.AddComponent<BoxCollider>();
    box.SetSize(BARREL_SIZE);
    box.SetCenter({0, BARREL_SIZE.y / 2, 0});
    barrel.AddComponent<ExplosiveBarrel>().explosionPrefab = barrelBlast_;
}

// Makes a child with mesh, renderer and box collider. The box is left unsized here; each caller
// sets its size, and its centre too when the mesh starts at the foot and not in the middle.
SceneObject& CastleTemplates::AddPiece(SceneObject& parent, const char* name,
                                       const Vector3& localPosition, const MeshPtr& mesh) {
    SceneObject& piece = world_.CreateObject(name, &parent.GetTransform());
    piece.SetLayer(CASTLE_LAYER);
    piece.GetTransform().SetLocalPosition(localPosition);
    piece.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    piece.AddComponent<MeshRenderer>().SetSharedMaterial(lit_);
    piece.AddComponent<BoxCollider>();
    return piece;
}

// Returns the mesh stored under the key and calls make only the first time the key is seen.
// Everything that make depends on must therefore be in the key or be constant, or a later caller
// gets a mesh built from other values.
template <class Make>
const MeshPtr& CastleTemplates::SharedMesh(const std::string& key, Make make) {
    auto it = meshes_.find(key);
    if (it == meshes_.end())
        it = meshes_.emplace(key, make()).first;
    return it->second;
}

// Gives one material per cloth colour, cached like the meshes.
const MaterialPtr& CastleTemplates::ClothMaterial(const Color& color) {
    const std::string key = Key("cloth", {color.x, color.y, color.z});
    auto it = cloths_.find(key);
    if (it == cloths_.end()) {
        // A copy of the lit material is coloured, not lit_ itself, which every piece, platform and
        // barrel shares.
        auto cloth = std::make_shared<Material>(*lit_);
        cloth->SetName("Cloth");
        cloth->SetMainColor(color);
        it = cloths_.emplace(key, std::move(cloth)).first;
    }
    return it->second;
}

}  // namespace Bowsiege
