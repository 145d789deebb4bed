/*
 * Looks pictures up by name and hands them out as sprites, drawing on first request. Get checks
 * the cache, then the picture book; a borrowed entry is returned straight from its source and
 * stays out of the cache, while a drawn one goes from raster to texture to sprite and is kept. An
 * unknown name ends at a shared placeholder. The contact sheet takes its pixels through Draw, so
 * writing it neither fills nor reads the cache.
 */
#include "graphics/Pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "graphics/PictureBook.h"

namespace Bowsiege {

using engine::Raster;
using engine::Sprite;

namespace {

constexpr int PLACEHOLDER_SIZE = 64;

std::string KnownNames() {
    std::string names;
    for (const PictureEntry& e : PictureBook())
        names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names;
}

Raster DrawEntry(const PictureEntry& e) {
    // A borrowed entry has a null draw, so this test must come first. Its size is taken from the
    // texture, not from the entry's width and height.
    if (e.borrow) {
        const engine::Texture* t = e.borrow().GetTexture();
        return Raster::FromRgba8(t->Width(), t->Height(), t->Pixels());
    }
    Raster r(e.width, e.height);
    e.draw(r);
    return r;
}

// The picture shrunk to fit a square of `side` pixels, never enlarged.
Raster Fit(const Raster& r, int side) {
    // The longer side sets the scale: 256x128 into 128 gives 0.5, so 128x64. The floor of 1 below
    // keeps a very thin picture from rounding to zero pixels.
    float scale = std::min(1.0f, float(side) / float(std::max(r.Width(), r.Height())));
    if (scale >= 1)
        return r;
    return r.Scaled(std::max(1, int(std::lround(float(r.Width()) * scale))),
                    std::max(1, int(std::lround(float(r.Height()) * scale))));
}

// The picture shrunk or enlarged to fit a square of `side` pixels.
Raster Exactly(const Raster& r, int side) {
    // Without the cap at 1, a 24x12 picture for side 48 gets scale 2 and becomes 48x24.
    float scale = float(side) / float(std::max(r.Width(), r.Height()));
    return r.Scaled(std::max(1, int(std::lround(float(r.Width()) * scale))),
                    std::max(1, int(std::lround(float(r.Height()) * scale))));
}

}  // namespace

Pictures& Pictures::Shared() {
    static Pictures pictures;
    return pictures;
}

const Sprite& Pictures::Get(std::string_view name) {
    auto found = drawn_.find(name);
    if (found != drawn_.end())
        return *found->second;
    const PictureEntry* entry = FindPicture(name);
    if (!entry) {
        // The insertion succeeds only the first time a name is seen, which keeps a lookup repeated
        // every frame from flooding the log.
        if (reported_.emplace(name).second)
            engine::Log::Error("No picture is named \"" + std::string(name) +
                               "\"; a magenta check shows in its place. The pictures are " +
                               KnownNames() + " (src/graphics/PictureBook.cpp)");
        return Placeholder();
    }
    if (entry->borrow)
        return entry->borrow();
    std::string spriteName = "Picture " + std::string(name);
    auto sprite = std::make_unique<Sprite>(spriteName, DrawEntry(*entry).ToTexture(spriteName));
    // The map owns the sprite through a pointer and nothing erases entries, so references handed
    // out earlier stay valid as more pictures are added.
    return *drawn_.emplace(std::string(name), std::move(sprite)).first->second;
}

bool Pictures::Has(std::string_view name) const {
    return FindPicture(name) != nullptr;
}

const Sprite& Pictures::Placeholder() {
    if (!placeholder_) {
        Raster r(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE);
        DrawPlaceholder(r);
        placeholder_ = std::make_unique<Sprite>("Picture missing", r.ToTexture("Picture missing"));
    }
    return *placeholder_;
}

std::vector<std::string> Pictures::Names() {
    std::vector<std::string> names;
    for (const PictureEntry& e : PictureBook()) names.emplace_back(e.name);
    return names;
}

Raster Pictures::Draw(std::string_view name) {
    if (const PictureEntry* entry = FindPicture(name))
        return DrawEntry(*entry);
    Raster r(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE);
    DrawPlaceholder(r);
    return r;
}

bool WritePicturesSheet(const std::string& path) {
    constexpr int COLUMNS = 6, BIG = 128, SMALL = 48, PAD = 12;
    constexpr int TILE_W = PAD + BIG + PAD + SMALL + PAD, TILE_H = PAD + BIG + PAD;
    const engine::Color tiles[2] = {engine::colors::Hex("#8FD3FF"), engine::colors::Hex("#FFF6E5")};
    std::vector<std::string> names = Pictures::Names();
    // Rounds up so that a partly filled last row gets its space: 13 names give (13 + 5) / 6 = 3
    // rows.
    int rows = (int(names.size()) + COLUMNS - 1) / COLUMNS;
    Raster sheet(COLUMNS * TILE_W, rows * TILE_H);
    for (size_t i = 0; i < names.size(); ++i) {
        int col = int(i) % COLUMNS, row = int(i) / COLUMNS;
        int x = col * TILE_W, y = row * TILE_H;
        // The parity of column plus row picks the colour, so tiles that share an edge differ.
        sheet.Fill(engine::Shape::Box(engine::Rect(float(x), float(y), TILE_W, TILE_H)),
                   tiles[(col + row) % 2]);
        Raster picture = Pictures::Draw(names[i]);
        Raster big = Fit(picture, BIG), small = Exactly(picture, SMALL);
        // Centres the picture in its square: one of 128x64 starts 32 pixels below the padding.
        sheet.Draw(big, x + PAD + (BIG - big.Width()) / 2, y + PAD + (BIG - big.Height()) / 2);
        sheet.Draw(small, x + PAD + BIG + PAD + (SMALL - small.Width()) / 2,
                   y + PAD + (BIG - small.Height()) / 2);
    }
    return sheet.WritePng(path);
}

}  // namespace Bowsiege
