#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Raster.h"
#include "engine/render/Sprite.h"

namespace Bowsiege {

// The game's pictures by name (coin, crown, faction_draka...; PictureBook has
// the list). Each is drawn once, on first use, and kept for the whole run.
// Content names pictures by these names, so they stay stable.
class Pictures {
public:
    // The registry the game shares.
    static Pictures& Shared();

    // An unknown name logs an error (once per name) and gives the magenta placeholder.
    const engine::Sprite& Get(std::string_view name);
    bool Has(std::string_view name) const;
    const engine::Sprite& Placeholder();

    // Every name, in the contact sheet's order.
    static std::vector<std::string> Names();
    // The picture's pixels drawn afresh, outside the cache; the placeholder for an unknown name.
    static engine::Raster Draw(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<engine::Sprite>, std::less<>> drawn_;
    std::set<std::string, std::less<>> reported_;
    std::unique_ptr<engine::Sprite> placeholder_;
};

// Every picture on one PNG, each full size on a sky or cream tile beside
// itself at 48 pixels (how the interface shows an icon on a phone), in the
// order of Pictures::Names(), rows of six. False, with the reason logged, when
// the file cannot be written.
bool WritePicturesSheet(const std::string& path);

}  // namespace Bowsiege
