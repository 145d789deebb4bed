#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// One baked glyph: its quad relative to the pen on the baseline (pixels, y
// down) and its place in the atlas texture (v down from the top row).
struct BakedGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The glyphs of one font at one pixel size, in a texture whose channels all
// carry the coverage.
struct GlyphAtlas {
    int pixelSize = 0;
    std::shared_ptr<Texture> texture;
    std::unordered_map<uint32_t, BakedGlyph> glyphs;
};

// A TrueType font read with stb_truetype. Sizes are em sizes, as a text's font
// size. Atlases are baked on first use for each pixel size.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a font file; nullptr (with a logged error naming the file) when it cannot.
    static std::unique_ptr<Font> Load(const std::string& path);
    // The fonts that come with the engine, by the names content uses: "Arial.ttf",
    // "DejaVuSans.ttf" and "LegacyRuntime.ttf" give DejaVu Sans; "DejaVuSans-Bold.ttf"
    // and "Arial Bold.ttf" give DejaVu Sans Bold. nullptr when the font is missing.
    static Font* Builtin(std::string_view name);
    static Font* Regular() { return Builtin("DejaVuSans.ttf"); }
    static Font* Bold() { return Builtin("DejaVuSans-Bold.ttf"); }

    const std::string& Path() const { return path_; }
    // Metrics in ems (multiply by the font size).
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // positive, below the baseline
    float LineGap() const { return lineGap_; }
    float Advance(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    bool HasGlyph(uint32_t codepoint) const;

    const GlyphAtlas& Atlas(int pixelSize);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::map<int, GlyphAtlas> atlases_;
    mutable std::unordered_map<uint32_t, float> advances_;
    mutable std::unordered_map<uint64_t, float> kerning_;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
