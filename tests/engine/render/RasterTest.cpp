/*
 * Draws shapes into small rasters and compares coverage, colours and exported bytes with values
 * worked out from geometry. An opaque white fill on an empty raster leaves the coverage in alpha,
 * so the sum of alpha over the pixels is the area of the shape. Later tests evaluate paints at
 * points, blend, cut and scale layers, and send the result out as bytes, a texture or a picture
 * file. Y grows downwards, and pixel (x, y) spans one unit from its top left corner, with its
 * centre half a unit in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Raster.h"

using namespace engine;

namespace {

// Equals the area only for opaque paint on an empty raster. The sum is kept in double so that
// thousands of small fractions do not lose precision.
float RasterCoveredArea(const Raster& r) {
    double sum = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) sum += r.Pixel(x, y).w;
    return float(sum);
}

// The shape has to fit within the size, because whatever hangs over the edge is missing from the
// measured area.
Raster RasterFilled(const Shape& shape, int size = 64) {
    Raster r(size, size);
    r.Fill(shape, colors::WHITE);
    return r;
}

}  // namespace

TEST(RasterCoverage, CircleAreaIsWithinOnePercentOfPiRSquared) {
    // The centre lies off the pixel grid so that symmetry cannot hide errors. The largest circle
    // still fits: x runs from 2.3 to 60.3 and y from 3.7 to 61.7, within 64.
    for (float radius : {3.5f, 10.25f, 29.0f}) {
        Raster r = RasterFilled(Shape::Circle(Vector2(31.3f, 32.7f), radius));
        float expected = 3.14159265f * radius * radius;
        EXPECT_NEAR(RasterCoveredArea(r), expected, expected * 0.01f) << "radius " << radius;
    }
}

TEST(RasterCoverage, AxisAlignedBoxIsCoveredByItsExactArea) {
    struct Case {
        int x, y;
        float coverage;
    };
    // x from 10.25 to 17.75, y from 4.5 to 8.25.
    Raster r = RasterFilled(Shape::Box(Rect(10.25f, 4.5f, 7.5f, 3.75f)));
    // Coverage is the product of the covered width and height. Column 10 is covered from 10.25, so
    // 0.75; row 4 from 4.5, so 0.5; their corner pixel gets 0.75 × 0.5 = 0.375. At the far corner
    // it is 0.75 × 0.25 = 0.1875. The last four cases are the pixels just outside each side.
    for (Case c : {Case{12, 6, 1}, Case{10, 6, 0.75f}, Case{17, 6, 0.75f}, Case{12, 4, 0.5f},
                   Case{12, 8, 0.25f}, Case{10, 4, 0.375f}, Case{17, 8, 0.1875f}, Case{9, 6, 0},
                   Case{18, 6, 0}, Case{12, 3, 0}, Case{12, 9, 0}})
        EXPECT_FLOAT_EQ(r.Pixel(c.x, c.y).w, c.coverage) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(RasterCoveredArea(r), 7.5f * 3.75f);
}

TEST(RasterCoverage, StraightEdgesCoverTheirPixelsInPart) {
    // A rounded box's straight sides fall between pixel centres; a diagonal
    // polygon edge crosses the pixels it passes through.
    Raster box = RasterFilled(Shape::RoundedBox(Rect(20.25f, 10, 20, 40), 6));
    // The box runs from x = 20.25 to 40.25, so column 20 is covered by 0.75 and column 40 by 0.25.
    // Row 30 is far from the rounded corners, which end 6 units from the top and bottom.
    EXPECT_NEAR(box.Pixel(20, 30).w, 0.75f, 1e-5f);
    EXPECT_NEAR(box.Pixel(40, 30).w, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(box.Pixel(30, 30).w, 1);
    EXPECT_FLOAT_EQ(box.Pixel(19, 30).w, 0);
    // Corners are rounded off: the very corner pixel is left empty.
    EXPECT_FLOAT_EQ(box.Pixel(20, 10).w, 0);

    Raster triangle =
        RasterFilled(Shape::Polygon({Vector2(0, 0), Vector2(64, 64), Vector2(0, 64)}));
    for (int i = 5; i < 60; i += 9) {
        // The diagonal passes through each pixel's centre: half of it on each side.
        EXPECT_NEAR(triangle.Pixel(i, i).w, 0.5f, 1e-4f) << i;
        // The inside is where x is less than y. Two pixels away from the diagonal, nothing of the
        // edge is left in the pixel.
        EXPECT_FLOAT_EQ(triangle.Pixel(i, i + 2).w, 1) << i;
        EXPECT_FLOAT_EQ(triangle.Pixel(i + 2, i).w, 0) << i;
    }
    // The tolerance is about 20 pixels, one percent of the triangle's 2048.
    EXPECT_NEAR(RasterCoveredArea(triangle), 64 * 64 * 0.5f, 64 * 64 * 0.005f);
}

TEST(RasterCoverage, CombinedShapesCoverWhatTheyShould) {
    struct Case {
        const char* name;
        Shape shape;
        float area;
    };
    const float pi = 3.14159265f;
    // Minus and Grown return new shapes and leave this one as it is, so it can serve in two cases.
    Shape disc = Shape::Circle(Vector2(32, 32), 20);
    // The areas follow from the parameters. The ring's width of 6 is centred on radius 15, so it
    // reaches from 12 to 18. The overlap is the 10 by 10 square from (20, 20). The stroke has
    // round ends: 40 × 6 for the body plus two half discs of radius 3, about 268 in all.
    for (const Case& c : std::vector<Case>{
             {"ring", Shape::Ring(Vector2(32, 32), 15, 6), pi * (18 * 18 - 12 * 12)},
             {"disc minus a hole", disc.Minus(Shape::Circle(Vector2(32, 32), 10)),
              pi * (400 - 100)},
             {"disc grown", disc.Grown(4), pi * 24 * 24},
             {"two halves united",
              Shape::Box(Rect(10, 10, 20, 20)).Union(Shape::Box(Rect(30, 10, 20, 20))), 800},
             {"overlap",
              Shape::Box(Rect(10, 10, 20, 20)).Intersect(Shape::Box(Rect(20, 20, 20, 20))), 100},
             {"star", Shape::Star(Vector2(32, 32), 4, 20, 20 / std::sqrt(2.0f)),
              // a 4-point star with that inner radius is the square of diagonal 40
              800},
             {"stroke", Shape::Segment(Vector2(12, 32), Vector2(52, 32), 6), 40 * 6 + pi * 9},
             {"ellipse", Shape::Ellipse(Vector2(32, 32), Vector2(24, 10)), pi * 240},
         })
        EXPECT_NEAR(RasterCoveredArea(RasterFilled(c.shape)), c.area, c.area * 0.01f) << c.name;
}

TEST(RasterCoverage, MovedMirroredAndTurnedShapesLandWhereExpected) {
    Shape box = Shape::Box(Rect(4, 4, 8, 4));  // wide, at the top left
    // The moved box covers x from 24 to 32 and y from 34 to 38. Each variant is also checked at a
    // pixel of the original box, which must now be empty.
    Raster moved = RasterFilled(box.Moved(Vector2(20, 30)));
    EXPECT_FLOAT_EQ(moved.Pixel(27, 35).w, 1);
    EXPECT_FLOAT_EQ(moved.Pixel(6, 5).w, 0);
    Raster mirrored = RasterFilled(box.MirroredX(32));  // x from 52 to 60
    EXPECT_FLOAT_EQ(mirrored.Pixel(55, 5).w, 1);
    EXPECT_FLOAT_EQ(mirrored.Pixel(6, 5).w, 0);
    // A quarter turn clockwise about (8, 8) stands the box up to the right of the pivot.
    Raster turned = RasterFilled(box.Rotated(Vector2(8, 8), 90));
    // The turned box covers x from 8 to 12 and y from 4 to 12. Pixel (5, 5) belonged to the
    // original, and the area stays 8 × 4.
    EXPECT_GT(turned.Pixel(9, 5).w, 0.99f);
    EXPECT_LT(turned.Pixel(5, 5).w, 0.01f);
    EXPECT_NEAR(RasterCoveredArea(turned), 32, 0.5f);
}

TEST(RasterPaint, GradientsReachTheirEndColoursAndHoldBeyond) {
    Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // Only the position along the axis counts, so the y values below make no difference. x = 30 is
    // (30 - 10) / 40 = 0.5 of the way.
    Paint linear = Paint::Linear(Vector2(10, 0), Vector2(50, 0), red, blue);
    EXPECT_EQ(linear.At(Vector2(10, 7)), red);
    EXPECT_EQ(linear.At(Vector2(50, -3)), blue);
    EXPECT_EQ(linear.At(Vector2(-100, 0)), red);
    EXPECT_EQ(linear.At(Vector2(400, 0)), blue);
    EXPECT_EQ(linear.At(Vector2(30, 9)), Color(0.5f, 0, 0.5f, 1));
    // The distance from the centre over the radius gives the position: (32, 42) is 10 / 20 = 0.5.
    // Each channel is mixed by itself, alpha included.
    Paint radial = Paint::Radial(Vector2(32, 32), 20, red, Color(0, 0, 1, 0));
    EXPECT_EQ(radial.At(Vector2(32, 32)), red);
    EXPECT_EQ(radial.At(Vector2(52, 32)), Color(0, 0, 1, 0));
    EXPECT_EQ(radial.At(Vector2(32, 90)), Color(0, 0, 1, 0));
    EXPECT_EQ(radial.At(Vector2(32, 42)), Color(0.5f, 0, 0.5f, 0.5f));

    // Filled across a raster: the first and last pixel centres sit half a pixel in from the ends.
    Raster r(40, 1);
    r.Fill(Shape::Box(Rect(0, 0, 40, 1)), Paint::Linear(Vector2(0, 0), Vector2(40, 0), red, blue));
    // The first centre is at 0.5, or 0.0125 of the way, which leaves 0.9875 of red. The last, at
    // 39.5, has as much blue.
    EXPECT_NEAR(r.Pixel(0, 0).x, 1 - 0.5f / 40, 1e-5f);
    EXPECT_NEAR(r.Pixel(39, 0).z, 1 - 0.5f / 40, 1e-5f);
}

TEST(RasterCompositing, LayersBlendOverOneAnotherAndCutsClear) {
    Raster r(4, 1);
    Shape all = Shape::Box(Rect(0, 0, 4, 1));
    r.Fill(all, Color(0, 0, 1, 1));
    // Half-transparent red over opaque blue gives half of each, and the pixel stays opaque.
    r.Fill(Shape::Box(Rect(0, 0, 2, 1)), Color(1, 0, 0, 0.5f));
    Color mixed = r.Pixel(0, 0);
    EXPECT_NEAR(mixed.x, 0.5f, 1e-6f);
    EXPECT_NEAR(mixed.z, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(mixed.w, 1);
    EXPECT_EQ(r.Pixel(3, 0), Color(0, 0, 1, 1));
    // The cut starts in the middle of pixel 1, which loses half its alpha, and clears pixels 2 and
    // 3 fully.
    r.Cut(Shape::Box(Rect(1.5f, 0, 2.5f, 1)));
    EXPECT_FLOAT_EQ(r.Pixel(1, 0).w, 0.5f);
    EXPECT_FLOAT_EQ(r.Pixel(2, 0).w, 0);
    // Half cut away, the pixel keeps its colour.
    EXPECT_NEAR(r.Pixel(1, 0).x, mixed.x, 1e-6f);
    EXPECT_NEAR(r.Pixel(1, 0).z, mixed.z, 1e-6f);

    Raster top(2, 2);
    top.Fill(Shape::Box(Rect(0, 0, 2, 2)), Color(0, 1, 0, 1));
    Raster under(4, 4);
    // Of the four source pixels only the lower left one lands inside, at (3, 0). The others are
    // dropped and must not wrap round to another row or column.
    under.Draw(top, 3, -1);  // hangs over the top-right corner
    EXPECT_EQ(under.Pixel(3, 0), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(under.Pixel(2, 0).w, 0);
    EXPECT_FLOAT_EQ(under.Pixel(3, 1).w, 0);
}

TEST(RasterCompositing, ScalingDownAveragesTheArea) {
    Raster checker(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 0)
                checker.Fill(Shape::Box(Rect(float(x), float(y), 1, 1)), colors::WHITE);
    // Each target pixel averages a 2 by 2 block holding two white and two clear pixels.
    Raster half = checker.Scaled(4, 4);
    ASSERT_EQ(half.Width(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_FLOAT_EQ(half.Pixel(x, y).w, 0.5f);
    // An uneven ratio keeps the total coverage in proportion to the area.
    Raster disc = RasterFilled(Shape::Circle(Vector2(32, 32), 20));
    // 48 / 64 is 0.75, so the area shrinks by 0.75² = 0.5625. Each target pixel spans 1.33 source
    // pixels and has to weigh them by their share.
    Raster small = disc.Scaled(48, 48);
    EXPECT_NEAR(RasterCoveredArea(small), RasterCoveredArea(disc) * 0.5625f, 0.5f);
    EXPECT_NEAR(small.Pixel(24, 24).x, 1, 1e-5f) << "edges do not darken the colour";
}

TEST(RasterOutput, Rgba8IsStraightAlphaWithColourBledIntoClearNeighbours) {
    Raster r(4, 1);
    r.Fill(Shape::Box(Rect(0, 0, 1, 1)), Color(1, 0.5f, 0, 1));
    r.Fill(Shape::Box(Rect(1, 0, 1, 1)), Color(1, 0.5f, 0, 0.2f));
    // Four bytes a pixel. 0.5 × 255 = 127.5 rounds up to 128, and 0.2 × 255 is 51. The colour is
    // not multiplied by alpha, so both painted pixels have the same first three bytes.
    std::vector<uint8_t> px = r.Rgba8();
    ASSERT_EQ(px.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4),
              (std::vector<uint8_t>{255, 128, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 4, px.begin() + 8),
              (std::vector<uint8_t>{255, 128, 0, 51}));
    // Clear, but carrying its neighbour's colour so filtering adds no dark fringe.
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 8, px.begin() + 12),
              (std::vector<uint8_t>{255, 128, 0, 0}));
    // The colour bleeds one pixel only: this one is two away from the paint and stays zero.
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 12, px.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The round trip keeps the colour of the clear pixel too, and does not bleed it one pixel
    // further.
    EXPECT_EQ(Raster::FromRgba8(4, 1, px).Rgba8(), px);
}

TEST(RasterOutput, TheSameDrawingGivesTheSameBytes) {
    // Each call starts from a new raster and mixes grown, rotated, gradient and see-through
    // layers. The bytes must match exactly, with no tolerance.
    auto draw = [] {
        Raster r(96, 96);
        Shape star = Shape::Star(Vector2(48, 50), 5, 40, 18).Grown(3);
        r.Fill(star.Grown(5), Color(0.3f, 0.2f, 0.1f, 1));
        r.Fill(star, Paint::Radial(Vector2(40, 40), 50, Color(1, 0.9f, 0.4f, 1),
                                   Color(0.9f, 0.6f, 0.1f, 1)));
        r.Fill(Shape::Polyline({Vector2(10, 90), Vector2(50, 60), Vector2(90, 90)}, 4)
                   .Rotated(Vector2(48, 48), 17),
               Color(1, 1, 1, 0.5f));
        return r.Rgba8();
    };
    EXPECT_EQ(draw(), draw());
}

TEST(RasterOutput, TexturesTakeThePixelsAndBadPathsAreReported) {
    Raster r(3, 2);
    r.Fill(Shape::Box(Rect(0, 0, 3, 2)), colors::WHITE);
    auto texture = r.ToTexture("white");
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    // The texture holds the same straight-alpha bytes as the export.
    EXPECT_EQ(texture->Pixels(), r.Rgba8());
    LogCapture log;
    EXPECT_FALSE(r.WritePng("/nonexistent-folder/x.png"));
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Could not write the picture to /nonexistent-folder/x.png"), 1u);
    // One zero side is enough to make a raster empty, and this failure has a message of its own.
    EXPECT_FALSE(Raster(0, 5).WritePng("empty.png"));
    EXPECT_EQ(log.Count(LogLevel::Error, "the picture is empty"), 1u);
}
