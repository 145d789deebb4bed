#pragma once

#include <string_view>
#include <vector>

#include "engine/render/Raster.h"
#include "engine/render/Sprite.h"

namespace Bowsiege {

// One named picture of the game: drawn here by code, or borrowed from the
// widget look (engine::UiLook) so that a widget shape has one source.
struct PictureEntry {
    const char* name;
    int width;
    int height;
    void (*draw)(engine::Raster&);      // null when borrowed
    const engine::Sprite& (*borrow)();  // null when drawn
};

// Every picture, in the order of the contact sheet.
const std::vector<PictureEntry>& PictureBook();
// Null for a name the book does not have.
const PictureEntry* FindPicture(std::string_view name);
// The magenta-and-black check that stands in for a missing picture.
void DrawPlaceholder(engine::Raster& raster);

}  // namespace Bowsiege
