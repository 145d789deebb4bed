/*
 * Draws the game's icons and badges in code and lists them by name beside a few widget sprites.
 * FindPicture looks a name up in the table of PictureBook; an entry holds either a size and a
 * function that paints a Raster, or a function that returns a finished sprite. The painters use
 * fixed coordinates for a canvas of their entry's size, with y growing downwards. They build
 * shapes and paint them back to front, usually ink silhouette, fills, shade and gloss, so the
 * order of the calls matters.
 */
#include "graphics/PictureBook.h"

#include <cmath>
#include <functional>

#include "engine/ui/UiLook.h"

namespace Bowsiege {

using engine::Color;
using engine::Paint;
using engine::Raster;
using engine::Rect;
using engine::Shape;
using V = engine::Vector2;

namespace {

// The palette of the game's look.
const Color INK = engine::colors::Hex("#4A2F1B");
const Color GOLD = engine::colors::Hex("#F2C230");
const Color GOLD_LIGHT = engine::colors::Hex("#FFE27A");
const Color GOLD_DEEP = engine::colors::Hex("#C98A16");
const Color BLUE = engine::colors::Hex("#3D7FE0");
const Color BLUE_LIGHT = engine::colors::Hex("#6FA8F5");
const Color BLUE_DEEP = engine::colors::Hex("#2A5DB0");
const Color RED = engine::colors::Hex("#E0483D");
const Color RED_LIGHT = engine::colors::Hex("#F27A6E");
const Color RED_DEEP = engine::colors::Hex("#A8302A");
const Color ORANGE = engine::colors::Hex("#F29B30");
const Color CREAM = engine::colors::Hex("#FFF6E5");
const Color BONE = engine::colors::Hex("#F4EEDC");
const Color BONE_DEEP = engine::colors::Hex("#CFC4A8");
const Color STONE = engine::colors::Hex("#C9C2B4");
const Color STONE_DEEP = engine::colors::Hex("#A0978A");
const Color WOOD = engine::colors::Hex("#B5813F");
const Color WOOD_DEEP = engine::colors::Hex("#8A5E2A");
const Color METAL = engine::colors::Hex("#8E9AA6");
const Color METAL_LIGHT = engine::colors::Hex("#C5CED6");
const Color METAL_DEEP = engine::colors::Hex("#5E6874");
const Color DRAKA = engine::colors::Hex("#2E3B2C");
const Color PURPLE = engine::colors::Hex("#7B4FA0");
const Color PURPLE_LIGHT = engine::colors::Hex("#A97BD0");
const Color SKIN = engine::colors::Hex("#F5C9A0");
const Color SHINE{1, 1, 1, 0.55f};

constexpr float LINE = 5;  // the dark outline at 128 pixels: 2 pixels when shown at 48
constexpr float PI = 3.14159265358979f;

Paint Vertical(float top, float bottom, Color topColor, Color bottomColor) {
    return Paint::Linear(V(0, top), V(0, bottom), topColor, bottomColor);
}

// Ink goes down first and the fill covers its middle, so the line lies wholly outside the shape: a
// disc of radius 54 with the default line reaches 59. Parts outlined one by one get a line between
// them; parts joined with Union first share one silhouette.
void Outlined(Raster& r, const Shape& s, const Paint& fill, float line = LINE) {
    r.Fill(s.Grown(line), INK);
    r.Fill(s, fill);
}

// The light comes from the upper left: the lower-right rim of a shape sits in shade.
void Shade(Raster& r, const Shape& s, Color dark, float depth = 6) {
    // Cutting the shape with a copy shifted up and to the left leaves a crescent on the far side;
    // a depth of 6 shifts the copy by (-4.2, -6). It paints over what lies there, so it runs after
    // the fill and before details that must stay clear.
    r.Fill(s.Minus(s.Moved(V(-depth * 0.7f, -depth))), dark);
}

// The ellipse turns about its own centre and is clipped to the shape shrunk by 2, so gloss placed
// near an edge does not run onto the outline.
void Shine(Raster& r, const Shape& inside, V centre, V radii, float turn = -35) {
    r.Fill(Shape::Ellipse(centre, radii).Rotated(centre, turn).Intersect(inside.Grown(-2)), SHINE);
}

// Samples a quadratic curve at steps + 1 points, both ends included, so the default gives 25. The
// control point only pulls the curve: halfway along, the weights are 1/4, 1/2 and 1/4. `steps`
// must be above zero, as it divides.
std::vector<V> Bezier(V a, V control, V b, int steps = 24) {
    std::vector<V> points;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        points.push_back(a * (1 - t) * (1 - t) + control * 2.0f * t * (1 - t) + b * t * t);
    }
    return points;
}

// A band along the spine whose width follows width(t), t from 0 to 1 along it.
Shape Tapered(const std::vector<V>& spine, const std::function<float(float)>& width) {
    // The right edge is appended backwards, so the outline runs up one side and down the other
    // instead of crossing itself. The spine needs at least two points, since its length less one
    // divides below.
    std::vector<V> left, right;
    for (size_t i = 0; i < spine.size(); ++i) {
        // The direction comes from the neighbours on both sides, or from the one neighbour at an
        // end. Neighbours that coincide would give a zero vector, which cannot be normalised.
        V ahead = spine[std::min(i + 1, spine.size() - 1)] - spine[i > 0 ? i - 1 : 0];
        V normal = glm::normalize(V(-ahead.y, ahead.x));
        float half = width(float(i) / float(spine.size() - 1)) * 0.5f;
        left.push_back(spine[i] + normal * half);
        right.push_back(spine[i] - normal * half);
    }
    left.insert(left.end(), right.rbegin(), right.rend());
    return Shape::Polygon(std::move(left));
}

// Degrees start at the right and, as y grows downwards, run clockwise: -90 is straight up.
V Around(V centre, float radius, float degrees) {
    float a = degrees * PI / 180;
    return centre + V(std::cos(a), std::sin(a)) * radius;
}

// ---- coins, bombs, stars -------------------------------------------------------------

struct CoinColors {
    Color rim, face, deep;
};

// One routine serves the golden and the grey coin, which differ only in these three colours. The
// star's copy at (2, 3) is its drop shadow and has to be painted before the star.
void Coin(Raster& r, const CoinColors& c) {
    V o(64, 64);
    Shape disc = Shape::Circle(o, 54), face = Shape::Circle(o, 40);
    Outlined(r, disc, c.rim);
    Shade(r, disc, c.deep, 7);
    r.Fill(face.Grown(3), c.deep);
    r.Fill(face, Paint::Linear(V(30, 30), V(98, 98), c.face, c.deep));
    // Centred 3 below the coin's middle because a five-pointed star reaches further up than down:
    // 25 above its centre, but only about 20 below.
    Shape star = Shape::Star(V(64, 67), 5, 25, 11).Grown(2);
    r.Fill(star.Moved(V(2, 3)), c.deep);
    r.Fill(star, c.rim);
    Shine(r, disc, V(42, 40), V(16, 7));
}

void DrawCoin(Raster& r) {
    Coin(r, {GOLD_LIGHT, GOLD, GOLD_DEEP});
}

void DrawGreyCoin(Raster& r) {
    Coin(r, {engine::colors::Hex("#DADADA"), engine::colors::Hex("#B0B0B0"),
             engine::colors::Hex("#7E7E7E")});
}

void DrawBomb(Raster& r) {
    V c(58, 74);
    Shape ball = Shape::Circle(c, 44);
    Shape cap = Shape::RoundedBox(Rect(78, 36, 24, 16), 4).Rotated(V(90, 44), 45);
    Shape fuse = Shape::Polyline(Bezier(V(92, 40), V(96, 14), V(110, 18)), 6);
    // One ink silhouette for all three parts keeps lines out of the joints. The cap is filled last
    // and hides the fuse's lower end.
    r.Fill(ball.Union(cap).Union(fuse).Grown(LINE), INK);
    r.Fill(fuse, WOOD);
    r.Fill(ball, Paint::Radial(V(42, 56), 64, engine::colors::Hex("#62626E"),
                               engine::colors::Hex("#18181E")));
    r.Fill(cap, Vertical(36, 52, METAL_LIGHT, METAL_DEEP));
    Shine(r, ball, V(40, 56), V(13, 8));
    r.Fill(Shape::Star(V(110, 18), 8, 17, 7, 10), ORANGE);
    r.Fill(Shape::Star(V(110, 18), 8, 11, 5), engine::colors::Hex("#FFE066"));
}

// Shared by the full and the empty star, so one can take the other's place without a change of
// outline. The tip lies at 68 - 50 - 5 = 13 and the feet at about 113, which centres it on the
// canvas.
Shape StarShape() {
    return Shape::Star(V(64, 68), 5, 50, 22).Grown(5);
}

void DrawStar(Raster& r) {
    Shape star = StarShape();
    Outlined(r, star, Vertical(14, 114, GOLD_LIGHT, engine::colors::Hex("#F2A900")));
    Shade(r, star, GOLD_DEEP, 6);
    Shine(r, star, V(50, 48), V(12, 6), -50);
}

void DrawEmptyStar(Raster& r) {
    Shape star = StarShape();
    Outlined(r, star, engine::colors::Hex("#7D6E62"));
    // Sunk into the panel: the shade falls on the upper-left rim instead.
    r.Fill(star.Minus(star.Moved(V(4, 5))), engine::colors::Hex("#54473E"));
}

// ---- the win and lose panels -------------------------------------------------------------

void DrawCrown(Raster& r) {
    Shape points = Shape::Polygon(
        {V(18, 92), V(14, 40), V(40, 66), V(64, 24), V(88, 66), V(114, 40), V(110, 92)});
    Shape balls = Shape::Circle(V(14, 40), 8)
                      .Union(Shape::Circle(V(64, 24), 9))
                      .Union(Shape::Circle(V(114, 40), 8));
    Shape band = Shape::RoundedBox(Rect(16, 82, 96, 26), 6);
    Shape crown = points.Union(balls).Union(band);
    Outlined(r, crown, Vertical(16, 108, GOLD_LIGHT, engine::colors::Hex("#E8A820")));
    Shade(r, crown, GOLD_DEEP, 5);
    // The band is painted again with a thinner line of its own to lift it off the crown; its
    // middle at y = 95 carries the jewels.
    Outlined(r, band, Vertical(82, 108, GOLD, GOLD_DEEP), 3);
    Shape ruby = Shape::Circle(V(64, 95), 8);
    Outlined(r, ruby, Paint::Radial(V(61, 92), 9, RED_LIGHT, RED_DEEP), 3);
    for (float x : {34.0f, 94.0f})
        Outlined(r, Shape::Circle(V(x, 95), 6),
                 Paint::Radial(V(x - 2, 93), 7, BLUE_LIGHT, BLUE_DEEP), 3);
    Shine(r, points, V(44, 62), V(12, 5), -60);
}

struct Skull {
    Shape head, eyes, nose, teeth;
};

// A skull in a frame of its own: about 100 by 100 around `centre` at scale 1.
Skull SkullShapes(V centre, float scale) {
    auto at = [&](float x, float y) { return centre + V(x, y) * scale; };
    // At scale 1 the skull spans from 54 above `centre` to 46 below, so its middle lies 4 higher
    // than `centre`. DrawSkull therefore passes y = 68 to fill 14 to 114.
    Shape cranium = Shape::Circle(at(0, -10), 44 * scale);
    Shape jaw =
        Shape::RoundedBox(Rect(at(-26, 12).x, at(-26, 12).y, 52 * scale, 34 * scale), 10 * scale);
    Shape eyes = Shape::Ellipse(at(-18, 0), V(14, 12) * scale)
                     .Rotated(at(-18, 0), 15)
                     .Union(Shape::Ellipse(at(18, 0), V(14, 12) * scale).Rotated(at(18, 0), -15));
    Shape nose = Shape::Polygon({at(0, 13), at(-7, 25), at(7, 25)}).Grown(1.5f * scale);
    Shape teeth = Shape::Segment(at(-12, 32), at(-12, 44), 3 * scale)
                      .Union(Shape::Segment(at(0, 32), at(0, 44), 3 * scale))
                      .Union(Shape::Segment(at(12, 32), at(12, 44), 3 * scale));
    return {cranium.Union(jaw), eyes, nose, teeth};
}

// The line, the shade and the gloss are in canvas pixels and ignore the skull's scale, so a caller
// with a smaller skull passes a thinner line to keep the proportions.
void PaintSkull(Raster& r, const Skull& s, Color eyes, float line = LINE) {
    Outlined(r, s.head, BONE, line);
    Shade(r, s.head, BONE_DEEP, 6);
    r.Fill(s.eyes, eyes);
    r.Fill(s.nose, INK);
    r.Fill(s.teeth, INK);
    Shine(r, s.head, s.head.Bounds().Center() + V(-18, -30), V(12, 6), -30);
}

void DrawSkull(Raster& r) {
    PaintSkull(r, SkullShapes(V(64, 68), 1), INK);
}

// A golden fanfare horn, mouthpiece low on the left, bell up on the right;
// the win panel sets the horns out in mirrored pairs.
void DrawHorn(Raster& r) {
    std::vector<V> spine = Bezier(V(20, 110), V(28, 52), V(94, 34));
    // The width grows with the square of t, so the tube stays slim for long and opens late: 9 at
    // the mouthpiece, 13 halfway, 25 at the bell.
    Shape tube = Tapered(spine, [](float t) { return 9 + 16 * t * t; });
    V end = spine.back(), ahead = glm::normalize(end - spine[spine.size() - 2]);
    float angle = std::atan2(ahead.y, ahead.x) * 180 / PI;
    // The last stretch of the spine gives the bell its direction. The centre lies 10 past the end
    // while the flare reaches back 12, so the two overlap by 2 and leave no gap.
    V bellCentre = end + ahead * 10.0f;
    // Laid out pointing right around the origin, then moved, then turned. The turn is about
    // bellCentre, so it has to come after the move.
    Shape flare = Shape::Polygon({V(-12, -12), V(10, -26), V(10, 26), V(-12, 12)})
                      .Moved(bellCentre)
                      .Rotated(bellCentre, angle);
    Shape rim = Shape::Ellipse(bellCentre + ahead * 10.0f, V(6, 26))
                    .Rotated(bellCentre + ahead * 10.0f, angle);
    Shape mouth = Shape::Circle(V(20, 112), 7);
    Shape banner = Shape::Polygon({V(35, 74), V(62, 50), V(66, 90), V(55, 82), V(42, 104)});
    Shape horn = tube.Union(flare).Union(rim).Union(mouth);
    r.Fill(banner.Grown(LINE), INK);
    r.Fill(banner, Vertical(52, 100, RED_LIGHT, RED_DEEP));
    Outlined(r, horn,
             Paint::Linear(V(20, 40), V(100, 110), GOLD_LIGHT, engine::colors::Hex("#E0A020")));
    Shade(r, horn, GOLD_DEEP, 4);
    for (float t : {0.45f, 0.75f}) {
        // Each ring sits on a sampled spine point: with indices 0 to 24, 0.45 gives 10 and 0.75
        // gives 18. t has to stay below 1, since the next point is read as well.
        size_t i = size_t(t * float(spine.size() - 1));
        V along = glm::normalize(spine[i + 1] - spine[i]), across(-along.y, along.x);
        // Repeats the tube's width formula, plus 3 on each side so that the ring stands proud: 9 +
        // 3 = 12 at t = 0.75. Change both together.
        float half = (9 + 16 * t * t) * 0.5f + 3;
        Outlined(r, Shape::Segment(spine[i] - across * half, spine[i] + across * half, 5),
                 GOLD_DEEP, 2);
    }
    r.Fill(rim.Grown(-2), GOLD_DEEP);
    Shine(r, tube, V(40, 62), V(12, 3), -65);
}

void DrawRays(Raster& r) {
    V c(128, 128);
    Color light(1, 0.86f, 0.35f, 0.95f), fade(1, 0.9f, 0.5f, 0);
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 30;
        // Each ray is 16 degrees wide on a 30 degree step, leaving gaps of 14. The far corners lie
        // at 140, past the 128 where the gradient has faded out, so the straight outer edge does
        // not show.
        Shape ray = Shape::Polygon({c, Around(c, 140, a - 8), Around(c, 140, a + 8)});
        r.Fill(ray, Paint::Radial(c, 128, light, fade));
    }
    r.Fill(Shape::Circle(c, 64), Paint::Radial(c, 64, Color(1, 0.95f, 0.7f, 0.9f), fade));
}

// ---- upgrade icons ------------------------------------------------------------------

void DrawCastle(Raster& r) {
    Shape towers = Shape::Box(Rect(12, 46, 30, 66)).Union(Shape::Box(Rect(86, 46, 30, 66)));
    Shape keep = Shape::Box(Rect(38, 60, 52, 52));
    for (float x : {38.0f, 58.0f, 78.0f}) keep = keep.Union(Shape::Box(Rect(x, 48, 12, 14)));
    Shape roofs = Shape::Polygon({V(7, 48), V(27, 8), V(47, 48)})
                      .Union(Shape::Polygon({V(81, 48), V(101, 8), V(121, 48)}));
    Outlined(r, towers.Union(keep).Union(roofs), STONE);
    r.Fill(keep, STONE);
    Shade(r, keep, STONE_DEEP, 5);
    Outlined(r, towers, Vertical(46, 112, STONE, STONE_DEEP), 3);
    for (float y : {78.0f, 96.0f}) r.Fill(Shape::Box(Rect(38, y, 52, 2.5f)), STONE_DEEP);
    Outlined(r, roofs, Vertical(8, 48, BLUE_LIGHT, BLUE_DEEP), 3);
    // A corner radius of half the width makes the top a full arch; clipping at the ground line of
    // 112 cuts the lower rounding off.
    Shape door =
        Shape::RoundedBox(Rect(54, 82, 20, 40), 10).Intersect(Shape::Box(Rect(0, 0, 128, 112)));
    Outlined(r, door, WOOD_DEEP, 3);
    for (float x : {24.0f, 98.0f}) r.Fill(Shape::RoundedBox(Rect(x, 62, 6, 16), 3), INK);
    Shine(r, roofs, V(20, 30), V(8, 3), -60);
}

void DrawGear(Raster& r) {
    V c(64, 64);
    // The bow and arrow are laid out pointing right, and every part goes through this one turn
    // about the canvas centre, so they stay aligned and end up pointing to the upper right.
    auto turn = [c](const Shape& s) { return s.Rotated(c, -45); };
    std::vector<V> arc;
    // The bow bulges towards the target, the string behind it on the arrow's nock.
    for (int i = 0; i <= 24; ++i) arc.push_back(Around(V(14, 64), 58, -60 + 120 * float(i) / 24));
    // The arc runs from -60 to 60 degrees on a circle about (14, 64), so the string between its
    // ends stands at x = 14 + 58 * cos 60 = 43 and the bow's middle at 72. The width goes from 5
    // at the tips to 13 in the middle.
    Shape bow = turn(Tapered(arc, [](float t) { return 5 + 8 * std::sin(PI * t); }));
    Shape string = turn(Shape::Segment(arc.front(), arc.back(), 2.5f));
    Shape shaft = turn(Shape::Segment(V(30, 64), V(104, 64), 5));
    Shape head = turn(Shape::Polygon({V(98, 51), V(124, 64), V(98, 77)}));
    Shape feathers = turn(Shape::Polygon({V(28, 64), V(50, 64), V(44, 51), V(22, 51)})
                              .Union(Shape::Polygon({V(28, 64), V(50, 64), V(44, 77), V(22, 77)})));
    r.Fill(bow.Union(string).Union(shaft).Union(head).Union(feathers).Grown(LINE), INK);
    r.Fill(string, CREAM);
    r.Fill(bow, Paint::Linear(V(20, 20), V(100, 100), engine::colors::Hex("#D09A55"), WOOD_DEEP));
    r.Fill(shaft, WOOD);
    r.Fill(feathers, Vertical(0, 128, RED_LIGHT, RED_DEEP));
    Outlined(r, head, Paint::Linear(V(90, 10), V(120, 40), METAL_LIGHT, METAL_DEEP), 2);
}

// A bust of a bowman, `scale` 1 about 60 wide, its shoulders resting on `base`.
void Bowman(Raster& r, V base, float scale, Color tunic, Color tunicDeep) {
    // Offsets are given from `base` at scale 1, upwards being negative. The outline keeps its
    // width at any scale, so small and large bowmen have equally thick lines.
    auto at = [&](float x, float y) { return base + V(x, y) * scale; };
    Shape body =
        Shape::RoundedBox(Rect(at(-28, -34).x, at(-28, -34).y, 56 * scale, 44 * scale), 16 * scale);
    V headCentre = at(0, -52);
    Shape head = Shape::Circle(headCentre, 21 * scale);
    // The head's circle, 2 larger and cut off at y = -54, makes the cap, and the brim from -58 to
    // -51 covers the cut. The eyes at -42 stay clear below it.
    Shape helmet =
        Shape::Circle(headCentre, 23 * scale)
            .Intersect(Shape::Box(Rect(at(-30, -90).x, at(-30, -90).y, 60 * scale, 36 * scale)))
            .Union(Shape::RoundedBox(Rect(at(-28, -58).x, at(-28, -58).y, 56 * scale, 7 * scale),
                                     3 * scale));
    r.Fill(body.Union(head).Union(helmet).Grown(LINE), INK);
    r.Fill(body, Vertical(at(0, -34).y, base.y, tunic, tunicDeep));
    r.Fill(Shape::Segment(at(-16, -30), at(14, 6), 6 * scale), WOOD);  // the quiver's strap
    r.Fill(head, SKIN);
    Shade(r, head, engine::colors::Hex("#E0A880"), 4 * scale);
    r.Fill(helmet, Vertical(at(0, -76).y, at(0, -51).y, tunic, tunicDeep));
    Shine(r, helmet, at(-8, -68), V(7, 3) * scale, -20);
    for (float x : {-8.0f, 8.0f}) r.Fill(Shape::Circle(at(x, -42), 3 * scale), INK);
}

void DrawArmy(Raster& r) {
    // The two at the back go first, and the larger one in front covers their inner shoulders. Its
    // body runs to y = 136, past the canvas edge at 128.
    Bowman(r, V(34, 116), 0.78f, BLUE, BLUE_DEEP);
    Bowman(r, V(94, 116), 0.78f, BLUE, BLUE_DEEP);
    Bowman(r, V(64, 126), 1, BLUE_LIGHT, BLUE);
}

// ---- level types ----------------------------------------------------------------------

// A sword standing on its pommel, turned clockwise by `degrees` about its middle.
void Sword(Raster& r, V centre, float degrees) {
    auto at = [&](float x, float y) { return centre + V(x, y); };
    auto turn = [&](const Shape& s) { return s.Rotated(centre, degrees); };
    // The farthest point, the tip, is 56 from `centre`; with the outline that is 61, which fits a
    // 128 canvas about its middle at any angle.
    Shape blade =
        turn(Shape::Polygon({at(0, -56), at(-8, -42), at(-8, 16), at(8, 16), at(8, -42)}));
    Shape edge = turn(Shape::Polygon({at(0, -56), at(8, -42), at(8, 16), at(0, 16)}));
    Shape guard = turn(Shape::RoundedBox(Rect(at(-22, 16).x, at(-22, 16).y, 44, 9), 4));
    Shape grip = turn(Shape::Box(Rect(at(-4, 25).x, at(-4, 25).y, 8, 18)));
    Shape pommel = turn(Shape::Circle(at(0, 47), 6));
    r.Fill(blade.Union(guard).Union(grip).Union(pommel).Grown(LINE), INK);
    r.Fill(blade, METAL_LIGHT);
    r.Fill(edge, METAL);
    r.Fill(grip, WOOD_DEEP);
    r.Fill(guard, GOLD);
    r.Fill(pommel, GOLD);
}

void DrawTypeDefault(Raster& r) {
    Sword(r, V(64, 64), -42);
    Sword(r, V(64, 64), 42);
}

void DrawTypeGold(Raster& r) {
    // Takes the middle and the bottom edge of an ingot 48 wide below, 34 above and 22 high. Rows
    // are 28 apart, which leaves 6 between the fills for the outlines; the upper rows come later
    // so that their lines lie on top.
    auto ingot = [&](float cx, float by) {
        Shape front = Shape::Polygon(
            {V(cx - 24, by), V(cx + 24, by), V(cx + 17, by - 22), V(cx - 17, by - 22)});
        Outlined(r, front, Vertical(by - 22, by, GOLD_LIGHT, GOLD_DEEP));
        r.Fill(Shape::Polygon({V(cx - 17, by - 22), V(cx + 17, by - 22), V(cx + 14, by - 17),
                               V(cx - 14, by - 17)}),
               Color(1, 1, 1, 0.6f));
        Shade(r, front, GOLD_DEEP, 4);
    };
    ingot(38, 106);
    ingot(90, 106);
    ingot(64, 78);
    ingot(64, 50);
    r.Fill(Shape::Star(V(98, 30), 4, 14, 4), CREAM);
    r.Fill(Shape::Star(V(22, 60), 4, 9, 3), CREAM);
}

void DrawTypeDraka(Raster& r) {
    // A dragon's eye: a lens of two circles, a slit pupil of two more.
    Shape eye = Shape::Circle(V(64, 98), 64).Intersect(Shape::Circle(V(64, 30), 64));
    // The circles about x = 15 and x = 113 overlap only between 58 and 70, a slit 12 wide. The eye
    // is made the same way lying down: centres at y = 98 and 30 leave 34 to 94.
    Shape pupil = Shape::Circle(V(15, 64), 55).Intersect(Shape::Circle(V(113, 64), 55));
    Shape brow = Shape::Polygon(
        {V(10, 52), V(30, 16), V(44, 36), V(64, 8), V(84, 36), V(98, 16), V(118, 52), V(64, 40)});
    Shape lid = eye.Grown(8);
    r.Fill(brow.Union(lid).Grown(LINE), INK);
    r.Fill(brow, Vertical(8, 52, PURPLE_LIGHT, PURPLE));
    r.Fill(lid, DRAKA);
    r.Fill(eye, Paint::Radial(V(64, 64), 52, engine::colors::Hex("#FFF27A"),
                              engine::colors::Hex("#8FC23A")));
    r.Fill(pupil, engine::colors::Hex("#15120F"));
    r.Fill(Shape::Circle(V(52, 56), 5), Color(1, 1, 1, 0.85f));
}

// A helmet with a face guard; horns and a plume are optional.
void Helmet(Raster& r, V centre, float scale, Color light, Color deep, bool horns, bool plume,
            Color slit) {
    auto at = [&](float x, float y) { return centre + V(x, y) * scale; };
    // The dome is a circle cut off at y = 12 and the guard starts at y = 0, so the two overlap and
    // join without a seam.
    Shape dome =
        Shape::Circle(at(0, 0), 38 * scale)
            .Intersect(Shape::Box(Rect(at(-40, -40).x, at(-40, -40).y, 80 * scale, 52 * scale)));
    Shape guard =
        Shape::RoundedBox(Rect(at(-33, 0).x, at(-33, 0).y, 66 * scale, 38 * scale), 10 * scale);
    Shape helmet = dome.Union(guard);
    // `extras` collects whatever must share the ink silhouette. `hornPair` starts as the helmet
    // only to hold a shape; it is painted just when `horns` has replaced it.
    Shape extras = helmet;
    Shape hornPair = helmet;
    if (horns) {
        // The curve's points already carry the scale through `at`, so the width has to be scaled
        // by hand: 18 at the root down to 3 at the tip.
        Shape horn = Tapered(Bezier(at(-28, -6), at(-58, -10), at(-48, -50)),
                             [scale](float t) { return (18 - 15 * t) * scale; });
        hornPair = horn.Union(horn.MirroredX(centre.x));
        extras = extras.Union(hornPair);
    }
    Shape crest = Shape::Polyline(Bezier(at(0, -36), at(10, -58), at(40, -56)), 14 * scale);
    if (plume)
        extras = extras.Union(crest);
    // The line follows the scale here, unlike in Bowman and PaintSkull. Crest and horns are filled
    // before the helmet, which hides their roots.
    r.Fill(extras.Grown(LINE * scale), INK);
    if (plume)
        r.Fill(crest, Vertical(at(0, -60).y, at(0, -36).y, CREAM, BONE_DEEP));
    if (horns)
        r.Fill(hornPair, Paint::Linear(at(0, -50), at(0, 0), BONE, BONE_DEEP));
    r.Fill(helmet, Paint::Linear(at(-30, -30), at(30, 40), light, deep));
    Shade(r, helmet, deep, 5 * scale);
    r.Fill(Shape::RoundedBox(Rect(at(-26, 10).x, at(-26, 10).y, 52 * scale, 9 * scale), 4 * scale),
           slit);
    r.Fill(Shape::Box(Rect(at(-3, 19).x, at(-3, 19).y, 6 * scale, 16 * scale)), deep);
    Shine(r, dome, at(-14, -22), V(10, 5) * scale, -35);
}

void DrawTypeBoss(Raster& r) {
    Helmet(r, V(64, 72), 1.1f, engine::colors::Hex("#6E7884"), engine::colors::Hex("#343B44"), true,
           false, engine::colors::Hex("#FF5A3D"));
}

// ---- factions: round badges for the health bar --------------------------------------------

Shape BadgeDisc() {
    // Also the mask for DrawPlayerImage: changing the radius moves the edge of the portrait too,
    // but not the rings, which give their own radii.
    return Shape::Circle(V(64, 64), 56);
}

void Badge(Raster& r, Color light, Color deep) {
    Shape disc = BadgeDisc();
    Outlined(r, disc, Paint::Radial(V(50, 44), 80, light, deep));
    r.Fill(Shape::Ring(V(64, 64), 50, 3), Color(1, 1, 1, 0.35f));
}

void DrawFactionPlayer(Raster& r) {
    Badge(r, BLUE_LIGHT, BLUE_DEEP);
    Shape shield = Shape::Polygon({V(38, 30), V(90, 30), V(90, 62), V(84, 80), V(64, 98), V(44, 80),
                                   V(38, 62)})
                       .Grown(2);
    Outlined(r, shield, CREAM, 4);
    Shade(r, shield, BONE_DEEP, 4);
    Shape chevron = Shape::Polyline({V(46, 72), V(64, 54), V(82, 72)}, 11);
    r.Fill(chevron, BLUE);
}

void DrawFactionKnights(Raster& r) {
    Badge(r, RED_LIGHT, RED_DEEP);
    Helmet(r, V(62, 70), 0.9f, METAL_LIGHT, METAL_DEEP, false, true, INK);
}

void DrawFactionGoblins(Raster& r) {
    Badge(r, engine::colors::Hex("#D8B25A"), engine::colors::Hex("#8A6424"));
    Shape ears = Shape::Polygon({V(40, 58), V(10, 40), V(40, 80)})
                     .Union(Shape::Polygon({V(88, 58), V(118, 40), V(88, 80)}));
    Shape head = Shape::Ellipse(V(64, 70), V(30, 30)).Union(ears);
    Color skin = engine::colors::Hex("#86C24A"), skinDeep = engine::colors::Hex("#4F8A2A");
    Outlined(r, head, Paint::Linear(V(40, 40), V(90, 100), skin, skinDeep), 4);
    Shade(r, head, skinDeep, 4);
    for (float x : {52.0f, 76.0f}) {
        // Opposite turns lower the inner corners of both eyes, which gives the scowl.
        Shape eye = Shape::Ellipse(V(x, 64), V(8, 6)).Rotated(V(x, 64), x < 64 ? 20 : -20);
        r.Fill(eye, engine::colors::Hex("#FFE066"));
        r.Fill(Shape::Circle(V(x, 65), 3), INK);
    }
    r.Fill(Shape::Polyline({V(50, 84), V(64, 88), V(78, 84)}, 3.5f), INK);
    for (float x : {56.0f, 72.0f})
        r.Fill(Shape::Polygon({V(x - 3, 86), V(x + 3, 86), V(x, 78)}), CREAM);
}

void DrawFactionDraka(Raster& r) {
    Badge(r, engine::colors::Hex("#4A5E46"), DRAKA);
    // Same radius as the pale ring from Badge and one pixel wider, so it covers that ring.
    r.Fill(Shape::Ring(V(64, 64), 50, 4), PURPLE);
    // A dragon's head from the front: swept horns, a narrowing snout.
    Shape horn =
        Tapered(Bezier(V(48, 42), V(36, 24), V(22, 22)), [](float t) { return 14 - 12 * t; });
    Shape horns = horn.Union(horn.MirroredX(64));
    Shape head =
        Shape::Polygon({V(40, 40), V(88, 40), V(94, 60), V(78, 100), V(50, 100), V(34, 60)})
            .Grown(3);
    r.Fill(horns.Union(head).Grown(4), INK);
    r.Fill(horns, Paint::Linear(V(20, 20), V(50, 44), BONE, BONE_DEEP));
    r.Fill(head, Vertical(38, 102, PURPLE_LIGHT, PURPLE));
    Shade(r, head, engine::colors::Hex("#5A3680"), 5);
    // `side` mirrors the eye and the nostril about x = 64. The inner corner of the eye is 3 lower
    // than the outer one, so the eyes slant towards the snout.
    for (float side : {-1.0f, 1.0f}) {
        V e(64 + side * 15, 62);
        r.Fill(Shape::Polygon({e + V(-side * 9, -4), e + V(side * 9, -7), e + V(side * 5, 4)}),
               engine::colors::Hex("#FFE066"));
        r.Fill(Shape::Circle(V(64 + side * 8, 92), 2.5f), INK);
    }
}

void DrawFactionUndead(Raster& r) {
    Badge(r, engine::colors::Hex("#6A6078"), engine::colors::Hex("#322C3C"));
    PaintSkull(r, SkullShapes(V(64, 66), 0.78f), engine::colors::Hex("#8CFF5A"), 4);
}

// ---- flag symbols: light emblems that read on any banner colour -----------------------------

void DrawFlagLion(Raster& r) {
    Shape mane = Shape::Star(V(64, 66), 14, 56, 44).Grown(2);
    Outlined(r, mane, Vertical(8, 124, GOLD_LIGHT, GOLD_DEEP), 4);
    Shape ears = Shape::Circle(V(42, 40), 10).Union(Shape::Circle(V(86, 40), 10));
    Shape face = Shape::Ellipse(V(64, 68), V(32, 34)).Union(ears);
    Outlined(r, face, engine::colors::Hex("#FFE7B0"), 4);
    Shade(r, face, engine::colors::Hex("#E8C078"), 4);
    for (float x : {51.0f, 77.0f}) r.Fill(Shape::Circle(V(x, 62), 4), INK);
    r.Fill(Shape::Polygon({V(56, 76), V(72, 76), V(64, 86)}).Grown(2), INK);
    r.Fill(Shape::Polyline({V(52, 92), V(64, 86), V(76, 92)}, 3.5f), INK);
}

void DrawFlagTower(Raster& r) {
    Shape tower = Shape::Polygon({V(40, 112), V(44, 40), V(84, 40), V(88, 112)});
    // The merlons are 14 wide and 23 apart, which leaves gaps of 9; their lower ends sink into the
    // ledge added next.
    for (float x : {34.0f, 57.0f, 80.0f}) tower = tower.Union(Shape::Box(Rect(x, 18, 14, 26)));
    tower = tower.Union(Shape::Box(Rect(34, 36, 60, 10)));
    Outlined(r, tower, Vertical(18, 112, CREAM, STONE), 4);
    Shade(r, tower, STONE_DEEP, 5);
    r.Fill(Shape::RoundedBox(Rect(58, 56, 12, 22), 6), INK);
    r.Fill(Shape::RoundedBox(Rect(54, 88, 20, 30), 10).Intersect(Shape::Box(Rect(0, 0, 128, 112))),
           INK);
}

void DrawFlagCross(Raster& r) {
    // A cross whose four arms flare towards their ends.
    Shape cross = Shape::Circle(V(64, 64), 10);
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f})
        cross = cross.Union(
            Shape::Polygon({V(56, 64), V(72, 64), V(84, 14), V(44, 14)}).Rotated(V(64, 64), a));
    cross = cross.Grown(2);
    Outlined(r, cross, Vertical(12, 116, GOLD_LIGHT, GOLD_DEEP), 4);
    Shade(r, cross, GOLD_DEEP, 5);
    Shine(r, cross, V(52, 36), V(8, 4), -70);
}

void DrawFlagSkull(Raster& r) {
    Shape bones =
        Shape::Segment(V(18, 104), V(110, 36), 9).Union(Shape::Segment(V(18, 36), V(110, 104), 9));
    // Two knobs, 5 above and 5 below each end, shape the end of a bone. The offsets are plain
    // vertical ones and do not follow the bone's slant.
    for (V end : {V(18, 104), V(110, 36), V(18, 36), V(110, 104)})
        bones =
            bones.Union(Shape::Circle(end + V(0, -5), 7)).Union(Shape::Circle(end + V(0, 5), 7));
    Outlined(r, bones, BONE, 4);
    Shade(r, bones, BONE_DEEP, 3);
    PaintSkull(r, SkullShapes(V(64, 66), 0.8f), INK, 4);
}

// ---- the level bar's ends ------------------------------------------------------------------

void DrawPlayerImage(Raster& r) {
    Badge(r, BLUE_LIGHT, BLUE_DEEP);
    // The bust needs a canvas of its own because Cut erases whatever is there: done on `r`, it
    // would take the badge's rim along.
    Raster bust(128, 128);
    Bowman(bust, V(64, 128), 1.25f, BLUE_LIGHT, BLUE);
    // Kept inside the badge, under a dark frame.
    bust.Cut(Shape::Box(Rect(0, 0, 128, 128)).Minus(BadgeDisc().Grown(-3)));
    r.Draw(bust, 0, 0);
    r.Fill(Shape::Ring(V(64, 64), 56, 2 * LINE), INK);
}

void DrawPrizeImage(Raster& r) {
    // The box gives straight walls and the circle a round bottom. The circle's top would rise to y
    // = 10, so the whole is cut level at 16.
    Shape bowl = Shape::Box(Rect(30, 16, 68, 30))
                     .Union(Shape::Circle(V(64, 44), 34))
                     .Intersect(Shape::Box(Rect(0, 16, 128, 112)));
    Shape handles =
        Shape::Ring(V(30, 40), 15, 7)
            .Intersect(Shape::Box(Rect(0, 0, 32, 128)))
            .Union(Shape::Ring(V(98, 40), 15, 7).Intersect(Shape::Box(Rect(96, 0, 32, 128))));
    Shape stem = Shape::Polygon({V(56, 76), V(72, 76), V(78, 96), V(50, 96)});
    Shape cup = bowl.Union(handles).Union(stem);
    Shape plinth = Shape::RoundedBox(Rect(32, 96, 64, 20), 4);
    Outlined(r, cup.Union(plinth), GOLD);
    r.Fill(cup, Paint::Linear(V(30, 16), V(98, 96), GOLD_LIGHT, GOLD_DEEP));
    Shade(r, bowl, GOLD_DEEP, 6);
    Outlined(r, plinth, Vertical(96, 116, WOOD, WOOD_DEEP), 3);
    r.Fill(Shape::RoundedBox(Rect(50, 102, 28, 8), 2), GOLD_LIGHT);
    Shape star = Shape::Star(V(64, 46), 5, 16, 7).Grown(1.5f);
    Outlined(r, star, RED, 2.5f);
    Shine(r, bowl, V(44, 32), V(10, 5), -60);
}

// ---- popups and buttons ------------------------------------------------------------------

void DrawChest(Raster& r) {
    Shape body = Shape::RoundedBox(Rect(14, 60, 100, 52), 6);
    Shape lid =
        Shape::RoundedBox(Rect(14, 26, 100, 40), 16).Intersect(Shape::Box(Rect(0, 0, 128, 60)));
    Outlined(r, body.Union(lid), WOOD);
    r.Fill(lid, Vertical(26, 60, engine::colors::Hex("#D09A55"), WOOD));
    r.Fill(body, Vertical(60, 112, WOOD, WOOD_DEEP));
    for (float y : {76.0f, 94.0f}) r.Fill(Shape::Box(Rect(14, y, 100, 2.5f)), WOOD_DEEP);
    r.Fill(Shape::Box(Rect(14, 58, 100, 5)), INK);
    // Clipping to the chest matters at the top corners, which begin to round at x = 30 and 98,
    // under the outer edge of each strap.
    for (float x : {28.0f, 90.0f})
        Outlined(r, Shape::Box(Rect(x, 26, 10, 86)).Intersect(body.Union(lid)),
                 Vertical(26, 112, METAL_LIGHT, METAL_DEEP), 2.5f);
    Shape lock = Shape::RoundedBox(Rect(54, 52, 20, 24), 5);
    Outlined(r, lock, Vertical(52, 76, GOLD_LIGHT, GOLD_DEEP), 3);
    r.Fill(Shape::Circle(V(64, 61), 3.5f).Union(Shape::Box(Rect(62.5f, 61, 3, 9))), INK);
    Shine(r, lid, V(36, 36), V(12, 4), -10);
}

void DrawVideo(Raster& r) {
    Shape screen = Shape::RoundedBox(Rect(12, 22, 104, 84), 20);
    Outlined(r, screen, Vertical(22, 106, engine::colors::Hex("#FFB860"), ORANGE));
    Shade(r, screen, engine::colors::Hex("#C87418"), 6);
    // Placed by its centre of mass, not its box: the corners average to x = 63.3, close to the
    // screen's middle at 64.
    Shape play = Shape::Polygon({V(52, 44), V(52, 84), V(86, 64)}).Grown(4);
    r.Fill(play.Grown(3), INK);
    r.Fill(play, CREAM);
}

void DrawSettings(Raster& r) {
    V c(64, 64);
    Shape cog = Shape::Circle(c, 42);
    // The upright tooth spans y = 6 to 32 while the disc's edge is at 22, so 10 pixels are sunk in
    // the disc and 16 stick out. The hole is cut after all eight are joined.
    for (int i = 0; i < 8; ++i)
        cog = cog.Union(Shape::RoundedBox(Rect(54, 6, 20, 26), 4).Rotated(c, float(i) * 45));
    cog = cog.Minus(Shape::Circle(c, 17));
    Outlined(r, cog, Paint::Linear(V(20, 20), V(108, 108), METAL_LIGHT, METAL_DEEP));
    Shade(r, cog, METAL_DEEP, 5);
    // Shade also leaves a crescent along the hole, since the hole moves with the shifted copy; the
    // ring goes last to cover its edge.
    r.Fill(Shape::Ring(c, 17 + LINE * 0.5f, LINE), INK);
}

// ---- the aiming preview --------------------------------------------------------------------

// A white dot in a thick dark ring: the white tells it from the ground, the ring from the pale
// sky. The trajectory tints the white (the suggested shot's green), the ring stays dark.
void DrawAimDot(Raster& r) {
    V c(64, 64);
    Shape dot = Shape::Circle(c, 36);
    r.Fill(dot.Grown(18), INK);
    r.Fill(dot, engine::colors::WHITE);
}

// ---- widget shapes: the ones the widgets use, a pill besides -------------------------------

const engine::Sprite& Pill() {
    // A sliced disc: its ends keep their roundness however long the pill is drawn.
    const engine::Sprite& circle = engine::UiLook::Circle();
    // The border is half the width less 1, so only a strip 2 pixels wide is stretched: a circle 64
    // wide would get borders of 31. Built once, on the first call, from the texture the circle
    // already has.
    static const engine::Sprite sprite("UI Pill", circle.SharedTexture(),
                                       engine::Vector4(circle.Size().x * 0.5f - 1));
    return sprite;
}

}  // namespace

// Works for any canvas size, unlike the pictures above; the last tiles may run past the right and
// lower edges. Colours alternate by the parity of column plus row: the tile at (8, 0) gives 1 and
// is black, the one at (8, 8) gives 2 and is magenta.
void DrawPlaceholder(Raster& r) {
    for (int y = 0; y < r.Height(); y += 8)
        for (int x = 0; x < r.Width(); x += 8)
            r.Fill(Shape::Box(Rect(float(x), float(y), 8, 8)),
                   (x / 8 + y / 8) % 2 == 0 ? Color(1, 0, 1, 1) : Color(0, 0, 0, 1));
}

// Built on the first call and not changed afterwards, so pointers into it stay valid. An entry has
// a size and a drawing function, or zeros and a function returning a ready sprite; the other
// pointer is null, so check before calling. The size has to match the coordinates in the drawing
// function: DrawRays is centred on (128, 128) and needs 256.
const std::vector<PictureEntry>& PictureBook() {
    static const std::vector<PictureEntry> book{
        {"coin", 128, 128, DrawCoin, nullptr},
        {"coin_grey", 128, 128, DrawGreyCoin, nullptr},
        {"bomb", 128, 128, DrawBomb, nullptr},
        {"star", 128, 128, DrawStar, nullptr},
        {"star_empty", 128, 128, DrawEmptyStar, nullptr},
        {"crown", 128, 128, DrawCrown, nullptr},
        {"skull", 128, 128, DrawSkull, nullptr},
        {"horns", 128, 128, DrawHorn, nullptr},
        {"rays", 256, 256, DrawRays, nullptr},
        {"upgrade_castle", 128, 128, DrawCastle, nullptr},
        {"upgrade_gear", 128, 128, DrawGear, nullptr},
        {"upgrade_army", 128, 128, DrawArmy, nullptr},
        {"type_default", 128, 128, DrawTypeDefault, nullptr},
        {"type_gold", 128, 128, DrawTypeGold, nullptr},
        {"type_draka", 128, 128, DrawTypeDraka, nullptr},
        {"type_boss", 128, 128, DrawTypeBoss, nullptr},
        {"faction_player", 128, 128, DrawFactionPlayer, nullptr},
        {"faction_knights", 128, 128, DrawFactionKnights, nullptr},
        {"faction_goblins", 128, 128, DrawFactionGoblins, nullptr},
        {"faction_draka", 128, 128, DrawFactionDraka, nullptr},
        {"faction_undead", 128, 128, DrawFactionUndead, nullptr},
        {"flag_symbol_lion", 128, 128, DrawFlagLion, nullptr},
        {"flag_symbol_tower", 128, 128, DrawFlagTower, nullptr},
        {"flag_symbol_cross", 128, 128, DrawFlagCross, nullptr},
        {"flag_symbol_skull", 128, 128, DrawFlagSkull, nullptr},
        {"player_image", 128, 128, DrawPlayerImage, nullptr},
        {"prize_image", 128, 128, DrawPrizeImage, nullptr},
        {"chest", 128, 128, DrawChest, nullptr},
        {"video", 128, 128, DrawVideo, nullptr},
        {"settings", 128, 128, DrawSettings, nullptr},
        {"aim_dot", 128, 128, DrawAimDot, nullptr},
        {"panel", 0, 0, nullptr, engine::UiLook::Panel},
        {"button", 0, 0, nullptr, engine::UiLook::Button},
        {"rounded", 0, 0, nullptr, engine::UiLook::Rounded},
        {"circle", 0, 0, nullptr, engine::UiLook::Circle},
        {"pill", 0, 0, nullptr, Pill},
    };
    return book;
}

// Searches in the order of the book for an exact match, case included. A miss returns null, which
// the caller has to check; a hit points into the book itself and must not be freed.
const PictureEntry* FindPicture(std::string_view name) {
    for (const PictureEntry& e : PictureBook())
        if (name == e.name)
            return &e;
    return nullptr;
}

}  // namespace Bowsiege
