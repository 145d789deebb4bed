/*
 * Builds small widget trees, runs a frame and inspects the vertices, indices and draw commands the
 * UI produces from them. Positions are set in canvas units counted from the bottom, while the
 * output is in window pixels counted from the top, so many expected values are flipped or scaled.
 * A plain quad has four vertices and six indices, which lets the tests find a widget by its offset
 * and see from index counts which widgets share a command. The last test covers UTF-8 decoding and
 * needs no world.
 */
#include "UiFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLook.h"

namespace ui_testing {
namespace {

using DrawDataTest = UiTest;

TEST_F(DrawDataTest, ImageIsOneQuadInWindowPixelsCountedFromTheTop) {
    Image& image = ImageBox("Box", Vector2(125, 220), Vector2(50, 40));
    image.SetColor(Color(1, 0.5f, 0, 1));
    Frames(1);
    const UiDrawData& d = ui.DrawData();
    ASSERT_EQ(d.vertices.size(), 4u);
    ASSERT_EQ(d.commands.size(), 1u);
    EXPECT_EQ(d.commands[0].texture, nullptr);
    EXPECT_EQ(d.commands[0].indexCount, 6u);
    // The box reaches from 100 to 150 across and from 200 to 240 up. Vertex 0 is the lower-left
    // corner and vertex 2 the upper-right, an order that later tests use to measure widths.
    EXPECT_EQ(d.vertices[0].position, Vector2(100, 1920 - 200));  // lower-left
    EXPECT_EQ(d.vertices[2].position, Vector2(150, 1920 - 240));  // upper-right
    EXPECT_EQ(d.vertices[0].color, Vector4(1, 0.5f, 0, 1));
}

TEST_F(DrawDataTest, NestedCanvasGroupsMultiplyTheirAlpha) {
    RectTransform& outer = CreateUiObject("Outer", *canvasRect);
    outer.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& inner = CreateUiObject("Inner", outer);
    inner.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& image = ImageBox("Box", Vector2(0), Vector2(50, 50), &inner);
    image.SetColor(Color(1, 1, 1, 0.8f));
    Frames(1);
    ASSERT_EQ(ui.DrawData().vertices.size(), 4u);
    // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(ui.DrawData().vertices[0].color.w, 0.2f);

    inner.Owner().GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    Frames(1);
    // Without the outer group, 0.5 * 0.8 = 0.4 is left.
    EXPECT_FLOAT_EQ(ui.DrawData().vertices[0].color.w, 0.4f);

    // Ignoring parent groups concerns only the group settings; an inactive ancestor still hides
    // everything below it.
    outer.Owner().SetActive(false);
    Frames(1);
    EXPECT_TRUE(ui.DrawData().vertices.empty());
}

TEST_F(DrawDataTest, LaterSiblingsAndLaterCanvasesDrawOnTop) {
    ImageBox("First", Vector2(100, 100), Vector2(10, 10)).SetColor(Color(1, 0, 0, 1));
    ImageBox("Second", Vector2(100, 100), Vector2(10, 10)).SetColor(Color(0, 1, 0, 1));
    RectTransform& overlay = CreateUiObject("Overlay");
    overlay.Owner().AddComponent<Canvas>().SetSortingOrder(5);
    CreateUiObject("Top", overlay).Owner().AddComponent<Image>().SetColor(Color(0, 0, 1, 1));
    // The overlay has order 5, so raising the main canvas to 10 puts the overlay underneath
    // although it was created later.
    canvas->SetSortingOrder(10);
    Frames(1);
    const auto& v = ui.DrawData().vertices;
    // Three quads of four vertices, so the widgets begin at 0, 4 and 8 in drawing order.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, Color(0, 0, 1, 1)) << "the canvas with the lower order is drawn first";
    EXPECT_EQ(v[4].color, Color(1, 0, 0, 1));
    EXPECT_EQ(v[8].color, Color(0, 1, 0, 1));
}

TEST_F(DrawDataTest, TextDrawsGlyphsFromAnAtlasBakedAtTheScreenSize) {
    input.SetScreenSize(540, 960);  // canvas scale 0.5
    RectTransform& box = Box("Label", Vector2(540, 960), Vector2(600, 100));
    auto& text = box.Owner().AddComponent<Text>();
    text.SetText("Play 12");
    text.SetFontSize(48);
    text.SetAlignment(TextAnchor::MiddleCenter);
    Frames(1);
    const UiDrawData& d = ui.DrawData();
    ASSERT_EQ(d.commands.size(), 1u);
    EXPECT_TRUE(d.commands[0].alphaTexture);
    ASSERT_NE(Font::Regular(), nullptr);
    // Font size 48 at canvas scale 0.5 is 24 pixels on screen, and the atlas is picked by that
    // size so glyphs need no stretching.
    EXPECT_EQ(d.commands[0].texture, Font::Regular()->Atlas(24).texture.get());
    EXPECT_EQ(d.vertices.size(), 6u * 4u) << "one quad per visible glyph, none for the space";
    // Centred: the glyphs' bounds sit around the box's centre (window x 270).
    float lo = 1e9f, hi = -1e9f;
    for (auto& v : d.vertices) {
        lo = std::min(lo, v.position.x);
        hi = std::max(hi, v.position.x);
    }
    EXPECT_NEAR((lo + hi) * 0.5f, 270, 3);
    // The ink is a little narrower than the advances that make the preferred width.
    EXPECT_LT(hi - lo, text.PreferredWidth() * 0.5f);
    EXPECT_GT(hi - lo, text.PreferredWidth() * 0.5f * 0.85f);
}

TEST_F(DrawDataTest, WidgetsApartShareBatchesWhateverTheirOrder) {
    ImageBox("A", Vector2(100, 100), Vector2(10, 10));
    RectTransform& label = Box("Label", Vector2(300, 300), Vector2(200, 60));
    label.Owner().AddComponent<Text>().SetText("x");
    // Comes after the label but does not overlap it, so it can be drawn earlier together with A
    // without changing the picture.
    ImageBox("C", Vector2(300, 100), Vector2(10, 10));
    Frames(1);
    const auto& c = ui.DrawData().commands;
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].texture, nullptr);
    EXPECT_EQ(c[0].indexCount, 12u) << "both plain quads in one call";
    EXPECT_TRUE(c[1].alphaTexture);
}

TEST_F(DrawDataTest, OverlappingWidgetsKeepTheirDrawingOrder) {
    ImageBox("Back", Vector2(300, 300), Vector2(200, 100)).SetColor(Color(1, 0, 0, 1));
    RectTransform& label = Box("Label", Vector2(300, 300), Vector2(200, 60));
    auto& text = label.Owner().AddComponent<Text>();
    text.SetText("x");
    text.SetFontSize(60);
    // A large, centred glyph makes sure the text really lies under the front box.
    text.SetAlignment(TextAnchor::MiddleCenter);
    ImageBox("Front", Vector2(300, 300), Vector2(50, 50)).SetColor(Color(0, 1, 0, 1));
    ImageBox("Elsewhere", Vector2(900, 900), Vector2(50, 50)).SetColor(Color(0, 0, 1, 1));
    Frames(1);
    const UiDrawData& d = ui.DrawData();
    // Front overlaps the text, so joining the first plain batch would put it underneath; it needs
    // a command of its own after the text. The far quad overlaps nothing and can join the first.
    ASSERT_EQ(d.commands.size(), 3u);
    EXPECT_EQ(d.commands[0].texture, nullptr);
    EXPECT_EQ(d.commands[0].indexCount, 12u) << "the far quad joins the first plain batch";
    EXPECT_TRUE(d.commands[1].alphaTexture);
    EXPECT_EQ(d.commands[2].texture, nullptr);
    // Goes through the index buffer to reach the first vertex the third command draws.
    EXPECT_EQ(d.vertices[d.indices[d.commands[2].firstIndex]].color, Color(0, 1, 0, 1))
        << "front stays on top";
}

TEST_F(DrawDataTest, SlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
    Image& panel = ImageBox("Panel", Vector2(540, 960), Vector2(600, 300));
    panel.SetSprite(UiLook::Panel());
    panel.SetType(Image::Type::Sliced);
    Frames(1);
    const auto& v = ui.DrawData().vertices;
    // Four borders cut the sprite into nine pieces, each a quad of its own.
    ASSERT_EQ(v.size(), 9u * 4u);
    float border = UiLook::Panel().Border().x;
    // The lower-left corner quad is border × border.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, border, 1e-3f);
    // The lower corner has the larger window y, so the subtraction runs the other way round than
    // for x.
    EXPECT_NEAR(v[0].position.y - v[2].position.y, border, 1e-3f);
    EXPECT_EQ(ui.DrawData().commands[0].texture, UiLook::Panel().GetTexture());
}

TEST_F(DrawDataTest, FilledImageDrawsItsShare) {
    Image& bar = ImageBox("Bar", Vector2(300, 300), Vector2(200, 20));
    bar.SetType(Image::Type::Filled);
    bar.SetFillAmount(0.25f);
    Frames(1);
    const auto& v = ui.DrawData().vertices;
    ASSERT_EQ(v.size(), 4u);
    // A quarter of the 200 wide bar is 50. The quad itself gets narrower; no second one is drawn
    // for the empty part.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 50, 1e-3f);
}

TEST_F(DrawDataTest, EachFrameHandsItsDrawDataToTheRenderer) {
    auto& render = world.System<RenderSystem>();
    ImageBox("Box", Vector2(100, 100), Vector2(10, 10));
    Frames(1);
    // Compares addresses: the renderer holds a pointer to the UI's own draw data, not a copy.
    EXPECT_EQ(render.LastFrame().ui, &ui.DrawData());
    EXPECT_EQ(render.LastFrameStats().uiCommands, 1);
}

TEST(Utf8, DecodesMultiByteSequencesAndReplacesBrokenOnes) {
    // The two bytes carry 0x02 and 0x30, and 0x02 * 64 + 0x30 = 0xB0.
    EXPECT_EQ(DecodeUtf8("45\xC2\xB0"), (std::vector<uint32_t>{'4', '5', 0xB0}));
    EXPECT_EQ(DecodeUtf8("\xE2\x80\xA6"), (std::vector<uint32_t>{0x2026}));
    // A lead byte with nothing after it becomes the replacement character U+FFFD.
    EXPECT_EQ(DecodeUtf8("a\xC2"), (std::vector<uint32_t>{'a', 0xFFFD}));
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one. 0xFF cannot occur in UTF-8, so it is replaced alone and decoding goes on with the next
    // byte.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              (std::vector<uint32_t>{0xFFFD, 'b'}));
}

}  // namespace
}  // namespace ui_testing
