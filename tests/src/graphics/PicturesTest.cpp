/*
 * Checks the drawn pictures by name, as pixels, as sprites and as one sheet written to disk. The
 * static Names() and Draw() work without an object and give raw pixels, while a Pictures object
 * keeps the sprites it hands out, so the tests can hold one against the other. The implementation
 * of stb_image is compiled in here, through the define that must precede its include, and decodes
 * the written sheet. A LogCapture has to exist before the calls whose messages it counts.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/UiLook.h"
#include "graphics/Pictures.h"

using namespace engine;
using Bowsiege::Pictures;

namespace {

// Channels run from 0 to 1. The limits forgive a byte that is off by up to two: 253/255 is about
// 0.992 and 2/255 about 0.008.
bool IsPlaceholderMagenta(Color c) {
    return c.x > 0.99f && c.y < 0.01f && c.z > 0.99f && c.w > 0.99f;
}

// Share of pixels with an alpha above a quarter, so faint edges do not count. The pixel count is
// the divisor, so the raster must not be empty.
float VisibleShare(const Raster& r) {
    int visible = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) visible += r.Pixel(x, y).w > 0.25f ? 1 : 0;
    return float(visible) / float(r.Width() * r.Height());
}

}  // namespace

// The names the level catalogue and the interface refer to from content.
TEST(Pictures, HasEveryNameThatContentRefersTo) {
    Pictures pictures;
    for (const char* name : {"coin",
                             "coin_grey",
                             "bomb",
                             "crown",
                             "skull",
                             "horns",
                             "rays",
                             "star",
                             "star_empty",
                             "upgrade_castle",
                             "upgrade_gear",
                             "upgrade_army",
                             "type_default",
                             "type_gold",
                             "type_draka",
                             "type_boss",
                             "faction_player",
                             "faction_knights",
                             "faction_goblins",
                             "faction_draka",
                             "faction_undead",
                             "flag_symbol_lion",
                             "flag_symbol_tower",
                             "flag_symbol_cross",
                             "flag_symbol_skull",
                             "player_image",
                             "prize_image",
                             "chest",
                             "video",
                             "settings",
                             "aim_dot",
                             "panel",
                             "button",
                             "rounded",
                             "circle",
                             "pill"})
        EXPECT_TRUE(pictures.Has(name)) << name;
}

// A drawing that floods its canvas or draws nothing shows at once here.
TEST(Pictures, EveryPictureHasASilhouetteWithClearCorners) {
    // Walks the list of names itself, so a newly added picture is checked without a change here.
    for (const std::string& name : Pictures::Names()) {
        Raster r = Pictures::Draw(name);
        ASSERT_GT(r.Width(), 0) << name;
        float share = VisibleShare(r);
        // For a picture of 128 by 128, which is 16384 pixels, the two limits allow 2458 to 15564
        // visible ones.
        EXPECT_GT(share, 0.15f) << name;
        EXPECT_LT(share, 0.95f) << name;
        for (auto [x, y] : {std::pair{0, 0},
                            {r.Width() - 1, 0},
                            {0, r.Height() - 1},
                            {r.Width() - 1, r.Height() - 1}})
            EXPECT_LT(r.Pixel(x, y).w, 0.05f) << name << " corner " << x << "," << y;
    }
}

// Two separate drawings are compared byte by byte, which would expose randomness or state carried
// from one drawing to the next.
TEST(Pictures, DrawTheSameBytesEveryTime) {
    for (const std::string& name : Pictures::Names())
        EXPECT_EQ(Pictures::Draw(name).Rgba8(), Pictures::Draw(name).Rgba8()) << name;
}

TEST(Pictures, DrawEachPictureOnceAndKeepIt) {
    Pictures pictures;
    const Sprite& first = pictures.Get("crown");
    const Sprite& again = pictures.Get("crown");
    // Addresses are compared, not contents: the second request must return the very same sprite.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.GetTexture(), again.GetTexture());
    // "first" is read again after another picture was requested, so a reference from Get() has to
    // stay valid while further pictures are added.
    EXPECT_NE(pictures.Get("skull").GetTexture(), first.GetTexture());
    EXPECT_EQ(first.GetTexture()->Pixels(), Pictures::Draw("crown").Rgba8());
    EXPECT_EQ(first.Size(), Vector2(128, 128));
}

TEST(Pictures, WidgetShapesAreTheWidgetsOwn) {
    Pictures pictures;
    // Same addresses again: these names lead to the sprites of UiLook and not to copies of them.
    EXPECT_EQ(&pictures.Get("panel"), &UiLook::Panel());
    EXPECT_EQ(&pictures.Get("button"), &UiLook::Button());
    EXPECT_EQ(&pictures.Get("circle"), &UiLook::Circle());
    // The pill is the disc sliced, so its ends stay round at any length.
    const Sprite& pill = pictures.Get("pill");
    // Only the texture is shared; the pill is checked for a border of its own, which slicing
    // needs.
    EXPECT_EQ(pill.GetTexture(), UiLook::Circle().GetTexture());
    EXPECT_GT(pill.Border().x, 0);
}

TEST(Pictures, AnUnknownNameShowsMagentaAndIsReportedOnce) {
    LogCapture log;
    Pictures pictures;
    EXPECT_FALSE(pictures.Has("dragon_egg"));
    const Sprite& missing = pictures.Get("dragon_egg");
    EXPECT_EQ(&missing, &pictures.Placeholder());
    const Texture* t = missing.GetTexture();
    ASSERT_GT(t->Width(), 0);
    // The texture holds bytes, so they go back into a Raster to be read as colours from 0 to 1.
    Raster pixels = Raster::FromRgba8(t->Width(), t->Height(), t->Pixels());
    EXPECT_TRUE(IsPlaceholderMagenta(pixels.Pixel(0, 0)));
    // Asking again for the same name must add no report, so the counts below stay at 1.
    pictures.Get("dragon_egg");
    EXPECT_EQ(log.Count(LogLevel::Error, "No picture is named \"dragon_egg\""), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "coin, coin_grey, bomb"), 1u) << "lists the names";
    pictures.Get("");
    EXPECT_EQ(log.Count(LogLevel::Error, "No picture is named \"\""), 1u);
    // The static Draw() answers an unknown name with magenta too. It runs after the counts, so
    // nothing it logs can disturb them.
    EXPECT_TRUE(IsPlaceholderMagenta(Pictures::Draw("dragon_egg").Pixel(0, 0)));
}

TEST(Pictures, SheetHoldsEveryPictureInRowsOfSix) {
    std::filesystem::path path = std::filesystem::path(BOWSIEGE_BINARY_DIR) / "pictures_sheet.png";
    ASSERT_TRUE(Bowsiege::WritePicturesSheet(path.string()));
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder deliver four bytes per pixel whatever the file holds, and the
    // offsets below rely on that.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    // Division rounded up: 36 names give 41 / 6 = 6 rows, 37 names give 42 / 6 = 7.
    int rows = (int(Pictures::Names().size()) + 5) / 6;
    EXPECT_EQ(w, 6 * 212);
    EXPECT_EQ(h, rows * 152);
    // The first tile is sky blue, its picture (the coin) gold at the middle.
    EXPECT_EQ(data[0], 0x8F);
    // The pixel at (76, 76): 12 to reach the picture, then half of its 128. With a width of 1272
    // the byte offset is (76 * 1272 + 76) * 4 = 386992.
    const unsigned char* mid = data + (size_t(12 + 64) * size_t(w) + size_t(12 + 64)) * 4;
    EXPECT_GT(mid[0], 200);
    EXPECT_GT(mid[1], 150);
    EXPECT_GT(mid[0], mid[2] + 80) << "gold, not the tile's blue";
    // The buffer belongs to the caller. Past the null check only EXPECT checks are used, so a
    // failing one still gets here.
    stbi_image_free(data);
}

TEST(Pictures, SheetIntoAMissingFolderFailsWithTheReason) {
    LogCapture log;
    // A failed write is told by the return value and by one error that names the path; the folder
    // must not exist.
    EXPECT_FALSE(Bowsiege::WritePicturesSheet("/nonexistent-folder/sheet.png"));
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent-folder/sheet.png"), 1u);
}
