/*
 * Loads TrueType files, answers metric queries in ems and bakes glyph atlases for the text
 * drawing. Load fills the Impl that the other methods read, and Builtin keeps the engine's fonts
 * for the life of the program. Advances, kerning pairs and atlases are worked out on first request
 * and then kept in maps on the font. DecodeUtf8 turns text into the codepoints that these lookups
 * take.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// The fontinfo points into data, so the bytes must stay unchanged and live as long as info is
// used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 1;  // font units to ems
};

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read the font file " + path);
        return nullptr;
    }
    auto font = std::unique_ptr<Font>(new Font());
    font->impl_ = std::make_unique<Impl>();
    font->path_ = path;
    auto& data = font->impl_->data;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file gets offset -1, which skips stbtt_InitFont and ends in the error below. Index
    // 0 picks the first font of a collection.
    int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data.data(), offset)) {
        Log::Error("The font file " + path + " is not a TrueType font");
        return nullptr;
    }
    // Mapping one em to one pixel gives ems per font unit. In a font of 2048 units per em the
    // scale is 1/2048, so an advance of 1024 units becomes 0.5 em.
    float scale = stbtt_ScaleForMappingEmToPixels(&font->impl_->info, 1.0f);
    font->impl_->emScale = scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
    font->ascent_ = float(ascent) * scale;
    // stb_truetype reports the descent as a negative number below the baseline, hence the sign
    // change.
    font->descent_ = -float(descent) * scale;
    font->lineGap_ = float(gap) * scale;
    return font;
}

Font* Font::Builtin(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> loaded;
    // Names not matched below fall back to the regular face, unknown ones included.
    std::string file = "DejaVuSans.ttf";
    if (name == "DejaVuSans-Bold.ttf" || name == "Arial Bold.ttf" || name == "Bold")
        file = "DejaVuSans-Bold.ttf";
    auto it = loaded.find(file);
    if (it == loaded.end()) {
        const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                              "/usr/share/fonts/dejavu/"};
        std::unique_ptr<Font> font;
        for (const char* dir : dirs) {
            if (!std::ifstream(std::string(dir) + file))
                continue;
            font = Load(std::string(dir) + file);
            if (font)
                break;
        }
        if (!font)
            Log::Error("The font " + file + " is missing; install the fonts-dejavu-core package");
        // A null font is stored too, so a failed search is not repeated and later calls return
        // nullptr without logging again.
        it = loaded.emplace(file, std::move(font)).first;
    }
    return it->second.get();
}

float Font::Advance(uint32_t cp) const {
    auto it = advances_.find(cp);
    if (it != advances_.end())
        return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &advance, &bearing);
    // This const method writes to a mutable map, so threads sharing a font need their own locking;
    // Kerning does the same.
    return advances_[cp] = float(advance) * impl_->emScale;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    // The kerning tables are slow to search; texts repeat their pairs every frame.
    uint64_t key = (uint64_t(left) << 32) | right;
    // The left codepoint fills the upper 32 bits, so "AV" and "VA" have separate entries.
    auto it = kerning_.find(key);
    if (it != kerning_.end())
        return it->second;
    return kerning_[key] =
               float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) *
               impl_->emScale;
}

bool Font::HasGlyph(uint32_t cp) const {
    // Index 0 is the font's glyph for missing characters.
    return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

namespace {

// Latin-1 and the few symbols the game prints.
std::vector<int> AtlasCodepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                  0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x00D7, 0xFFFD})
        cps.push_back(c);
    // 0x00D7 is in the list above and also in the Latin-1 range, so duplicates are removed to pack
    // each glyph once.
    std::sort(cps.begin(), cps.end());
    cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
    return cps;
}

}  // namespace

const GlyphAtlas& Font::Atlas(int pixelSize) {
    // Clamped before the lookup, so requests for 2 and 4 pixels share one atlas.
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = atlases_.find(pixelSize);
    if (it != atlases_.end())
        return it->second;

    static const std::vector<int> codepoints = AtlasCodepoints();
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE makes the size mean the em rather than the height from ascent to descent,
    // which matches the em metrics above.
    range.font_size = STBTT_POINT_SIZE(float(pixelSize));
    range.array_of_unicode_codepoints = const_cast<int*>(codepoints.data());
    range.num_chars = int(codepoints.size());
    range.chardata_for_range = packed.data();

    int side = 128;
    std::vector<unsigned char> coverage;
    // The side doubles from 128 until the glyphs fit, with a cleared bitmap for each try. The loop
    // ends at 4096 whether or not they fit.
    for (;; side *= 2) {
        coverage.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pc;
        // The padding of 1 leaves a pixel between glyphs, so filtered sampling does not pick up a
        // neighbour.
        if (!stbtt_PackBegin(&pc, coverage.data(), side, side, 0, 1, nullptr))
            break;
        stbtt_PackSetOversampling(&pc, 1, 1);
        bool ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096)
            break;
    }

    GlyphAtlas atlas;
    atlas.pixelSize = pixelSize;
    std::vector<uint8_t> rgba(coverage.size() * 4);
    // Each coverage byte is copied to the four channels: 128 becomes 128, 128, 128, 128.
    for (size_t i = 0; i < coverage.size(); ++i) std::fill_n(&rgba[i * 4], 4, coverage[i]);
    atlas.texture = std::make_shared<Texture>("Glyphs " + path_ + " " + std::to_string(pixelSize),
                                              side, side, std::move(rgba));
    float inv = 1.0f / float(side);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        // packed runs parallel to codepoints, so index i is the same glyph in both.
        const stbtt_packedchar& p = packed[i];
        BakedGlyph g;
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.u0 = float(p.x0) * inv;
        g.v0 = float(p.y0) * inv;
        g.u1 = float(p.x1) * inv;
        g.v1 = float(p.y1) * inv;
        atlas.glyphs[uint32_t(codepoints[i])] = g;
    }
    // std::map does not move its elements, so the returned reference stays valid when other sizes
    // are baked later.
    return atlases_.emplace(pixelSize, std::move(atlas)).first->second;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = uint8_t(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow: 0xE2 shifted by 4 is
        // 14, so two. A stray continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The mask keeps the lead byte's payload bits. For E2 82 AC it leaves 2, and the loop
        // makes 130 and then 0x20AC, the euro sign.
        uint32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        bool bad = extra < 0;
        for (int k = 1; !bad && k <= extra; ++k) {
            size_t j = i + size_t(k);
            bad = j >= s.size() || (uint8_t(s[j]) & 0xC0) != 0x80;
            if (!bad)
                cp = (cp << 6) | (uint8_t(s[j]) & 0x3F);
        }
        // Only one byte is skipped, so a valid character after a broken sequence survives: E2 41
        // gives U+FFFD and then "A".
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
        } else {
            out.push_back(cp);
            i += size_t(extra) + 1;
        }
    }
    return out;
}

}  // namespace engine
