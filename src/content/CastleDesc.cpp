/*
 * Reads castles and castle collections from content records into plain descriptions. ReadCastle
 * goes down through modules to blocks, zones, balloon and barrels, with small helpers that add
 * limits to vectors and piece counts. References to materials, archetypes and castles are kept as
 * typed content references, whose names CastleTemplates later uses to find the built objects. A
 * value outside a helper's limits is reported at its own place in the content.
 */
#include "content/CastleDesc.h"

namespace Bowsiege {

namespace {

const engine::EnumName<CastleBlockKind> BLOCK_KINDS[] = {
    {"wall", CastleBlockKind::Wall},
    {"tower", CastleBlockKind::Tower},
};

// Smaller pieces or zones than this are a slip in the numbers, not a design.
constexpr double MIN_SIZE = 0.1;
// Also the upper limit of a balloon's height above its platform.
constexpr double MAX_SIZE = 50;
// Castles stand within this distance of their origin.
constexpr double MAX_OFFSET = 100;

// The limit holds for each coordinate separately, so [100, 0, -100] passes and [0, 101, 0] is an
// error. The vector is returned as read in both cases; the error is what marks it as bad.
engine::Vector3 ReadOffset(engine::ContentValue value,
                           engine::Vector3 fallback = engine::Vector3(0)) {
    engine::Vector3 v = value.Vec3(fallback);
    if (value.Present() && glm::any(glm::greaterThan(glm::abs(v), engine::Vector3(MAX_OFFSET))))
        value.Error("expected every coordinate from -100 to 100");
    return v;
}

// Every size within what a castle part may measure.
engine::Vector3 ReadSize3(engine::ContentValue value, engine::Vector3 fallback) {
    engine::Vector3 v = value.Vec3(fallback);
    if (value.Present() && (glm::any(glm::lessThan(v, engine::Vector3(MIN_SIZE))) ||
                            glm::any(glm::greaterThan(v, engine::Vector3(MAX_SIZE)))))
        value.Error("expected every size from 0.1 to 50");
    return v;
}

// The two numbers are sizes in x and z, so the y of the result is a depth on the ground and not a
// height.
engine::Vector2 ReadSize2(engine::ContentValue value, engine::Vector2 fallback) {
    engine::Vector2 v = value.Vec2(fallback);
    if (value.Present() && (glm::any(glm::lessThan(v, engine::Vector2(MIN_SIZE))) ||
                            glm::any(glm::greaterThan(v, engine::Vector2(MAX_SIZE)))))
        value.Error("expected every size from 0.1 to 50");
    return v;
}

// Gives columns, rows and depth, each from 1 to MAX_PIECES_PER_SIDE. A list of the wrong length
// becomes a single piece, so later code can index all three counts.
std::array<int, 3> ReadPieceCounts(engine::ContentValue value) {
    const engine::IntegerRange range{1, MAX_PIECES_PER_SIDE};
    std::vector<int> counts =
        value.Array([&range](engine::ContentValue& n) { return n.Integer(range, 1); });
    // Only a real array of the wrong length is rejected here, for example [4, 3]. A missing value
    // or one of another type falls through to the plain size check below, without this extra
    // message.
    if (value.Json() && value.Json()->is_array() && counts.size() != 3) {
        value.Reject("[columns, rows, depth]");
        return {1, 1, 1};
    }
    if (counts.size() != 3)
        return {1, 1, 1};
    return {counts[0], counts[1], counts[2]};
}

// Keeps "not given" apart from any colour. BuildBlock relies on this: without a trim it uses the
// stone colour, and without a flag colour it builds no flag.
std::optional<engine::Color> ReadOptionalColour(engine::ContentValue value) {
    if (!value.Present())
        return std::nullopt;
    return value.Colour();
}

CastleBlockDesc ReadBlock(engine::ContentObject& f) {
    CastleBlockDesc b;
    b.kind = f.Required("kind").Enum(BLOCK_KINDS);
    b.position = ReadOffset(f.Required("position"));
    b.pieces = ReadPieceCounts(f.Required("pieces"));
    b.pieceSize = ReadSize3(f.Required("pieceSize"), b.pieceSize);
    b.material = f.Required("material").Ref<DestructionMaterialDesc>();
    b.stone = f.Optional("stone").Colour(b.stone);
    b.trim = ReadOptionalColour(f.Optional("trim"));
    b.roof = f.Optional("roof").Colour(b.roof);
    b.flag = ReadOptionalColour(f.Optional("flag"));
    return b;
}

CastleZoneDesc ReadZone(engine::ContentObject& f) {
    CastleZoneDesc z;
    z.position = ReadOffset(f.Required("position"));
    z.size = ReadSize2(f.Required("size"), z.size);
    z.archetype = f.Required("archetype").Ref<UnitArchetypeDesc>();
    return z;
}

CastleBalloonDesc ReadBalloon(engine::ContentObject& f) {
    CastleBalloonDesc b;
    b.platformSize = ReadSize2(f.Optional("platformSize"), b.platformSize);
    b.height = f.Optional("height").Number({1, MAX_SIZE}, b.height);
    b.radius = f.Optional("radius").Number({0.3, 10}, b.radius);
    b.color = f.Optional("color").Colour(b.color);
    b.driftScale = f.Optional("driftScale").Vec3(b.driftScale);
    b.driftSpeed = f.Optional("driftSpeed").Vec3(b.driftSpeed);
    b.tilt = f.Optional("tilt").Number({0, 45}, b.tilt);
    return b;
}

CastleModuleDesc ReadModule(engine::ContentObject& f) {
    CastleModuleDesc m;
    m.position = ReadOffset(f.Optional("position"));
    auto blocks = f.Optional("blocks");
    m.blocks = blocks.Array(ReadBlock);
    m.zones = f.Required("zones").Array(ReadZone);
    auto balloon = f.Optional("balloon");
    // Assigned only when the field is there, so an absent balloon leaves the optional empty.
    // BuildModule takes that as the sign of a module that does not float.
    if (balloon.Present())
        m.balloon = balloon.Record(ReadBalloon);
    // The lambda is needed because ReadOffset takes its value by copy and has a second, defaulted
    // parameter.
    m.barrels =
        f.Optional("barrels").Array([](engine::ContentValue& at) { return ReadOffset(at); });
    // Neither field is wrong by itself, so the error is placed at the module's own path, through a
    // value without JSON. Blocks and a balloon together are allowed.
    if (m.blocks.empty() && !balloon.Present())
        engine::ContentValue(nullptr, f.Path(), f.Context())
            .Error("a module needs blocks or a balloon to stand on");
    return m;
}

}  // namespace

// Counts the bricks of the block grids only, not merlons, roofs, flags or barrels. A wall of 6 x 4
// x 1 and a tower of 3 x 5 x 3 give 24 + 45 = 69.
int CastleDesc::PieceCount() const {
    int n = 0;
    for (const CastleModuleDesc& m : modules)
        for (const CastleBlockDesc& b : m.blocks) n += b.PieceCount();
    return n;
}

CastleDesc ReadCastle(engine::ContentObject& f) {
    CastleDesc c;
    auto modules = f.Required("modules");
    c.modules = modules.Array(ReadModule);
    // The array test keeps a missing or mistyped list from being reported as an empty one too.
    if (modules.Json() && modules.Json()->is_array() && c.modules.empty())
        modules.Error("a castle needs at least one module");
    return c;
}

CastleCollectionDesc ReadCastleCollection(engine::ContentObject& f) {
    CastleCollectionDesc c;
    auto castles = f.Required("castles");
    // The order of the list matters: it is the upgrade order, and CastleTemplates appends the
    // prefabs in the same order.
    c.castles = castles.Array([](engine::ContentValue& name) { return name.Ref<CastleDesc>(); });
    if (castles.Json() && castles.Json()->is_array() && c.castles.empty())
        castles.Error("a collection needs at least one castle");
    return c;
}

}  // namespace Bowsiege
