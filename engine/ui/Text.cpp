/*
 * Breaks a UTF-8 string into lines, measures them with the font's metrics and writes a textured
 * quad for each visible glyph. The size queries and the drawing share the same line breaking, so a
 * measured label matches the drawn one. Layout is in interface units throughout; only the glyph
 * pictures depend on the canvas scale, and they are scaled back when placed.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text() {
    SetColor(0.196f, 0.196f, 0.196f, 1);
}

Font* Text::GetFont() const {
    if (font_)
        return font_;
    return fontStyle_ == FontStyle::Bold ? Font::Bold() : Font::Regular();
}

float Text::LineHeight() const {
    Font* f = GetFont();
    if (!f)
        return 0;
    // The metrics are fractions of the font size. With ascent 0.9, descent 0.25, no gap, size 20
    // and spacing 1.2, a line is 27.6 high.
    return (f->Ascent() + f->Descent() + f->LineGap()) * float(fontSize_) * lineSpacing_;
}

// Needs a font, which Lines checks before calling. Kerning counts only between pairs inside [from,
// to), so the space at a line break does not affect the line's width.
float Text::Width(const std::vector<uint32_t>& cps, size_t from, size_t to) const {
    Font* f = GetFont();
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        w += f->Advance(cps[i]);
        if (i + 1 < to)
            w += f->Kerning(cps[i], cps[i + 1]);
    }
    return w * float(fontSize_);
}

std::vector<Text::Line> Text::Lines(float maxWidth) const {
    std::vector<Line> lines;
    if (!GetFont())
        return lines;
    auto cps = DecodeUtf8(text_);
    size_t start = 0;
    // Running one step past the last character closes the final paragraph. Empty text therefore
    // gives one empty line, and a trailing newline adds another.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n')
            continue;
        // One paragraph [start, i): greedy word wrap at spaces.
        size_t lineStart = start;
        while (true) {
            size_t lineEnd = i;
            if (maxWidth >= 0 && Width(cps, lineStart, i) > maxWidth) {
                // lastFit equal to lineStart means no usable break was found. With glyphs 10 wide
                // and a limit of 55, "aa bb cc" breaks at the second space, where the text before
                // it measures 50. If nothing fits, the first later space is taken, or else the
                // rest stays on one line.
                size_t lastFit = lineStart;
                for (size_t k = lineStart; k < i; ++k)
                    if (cps[k] == ' ' && Width(cps, lineStart, k) <= maxWidth)
                        lastFit = k;
                // A word longer than the line stays whole.
                if (lastFit == lineStart)
                    for (size_t k = lineStart; k < i; ++k)
                        if (cps[k] == ' ' && k > lineStart) {
                            lastFit = k;
                            break;
                        }
                if (lastFit > lineStart)
                    lineEnd = lastFit;
            }
            Line line;
            line.codepoints.assign(cps.begin() + long(lineStart), cps.begin() + long(lineEnd));
            line.width = Width(cps, lineStart, lineEnd);
            lines.push_back(std::move(line));
            if (lineEnd >= i)
                break;
            // Skips the space at the break, so it is neither drawn nor measured. A break lies
            // beyond lineStart, which guarantees that the loop advances.
            lineStart = lineEnd + 1;
        }
        start = i + 1;
    }
    return lines;
}

float Text::PreferredWidth() const {
    float w = 0;
    for (auto& line : Lines(-1)) w = std::max(w, line.width);
    return w;
}

// Depends on the rectangle's current width when wrapping, so the width must be settled before the
// height is asked for.
float Text::PreferredHeight() const {
    RectTransform* rt = GetRectTransform();
    float maxWidth =
        horizontalOverflow_ == HorizontalWrapMode::Wrap && rt ? rt->GetRect().width : -1;
    return float(Lines(maxWidth).size()) * LineHeight();
}

void Text::Populate(UiMesh& mesh) const {
    RectTransform* rt = GetRectTransform();
    Font* font = GetFont();
    if (!rt || !font || text_.empty() || fontSize_ <= 0)
        return;
    Rect r = rt->GetRect();
    Canvas* canvas = GetCanvas();
    float scale = canvas ? canvas->RootCanvas()->ScaleFactor() : 1.0f;
    int pixelSize = std::max(1, int(std::lround(float(fontSize_) * scale)));
    const GlyphAtlas& atlas = font->Atlas(pixelSize);
    // Size 14 at scale 1.5 asks for glyphs of 21 pixels; if the atlas has that size, each baked
    // pixel covers 2/3 of a unit. Dividing by the atlas's own size keeps the letters right if it
    // differs.
    float toLocal = float(fontSize_) / float(atlas.pixelSize);

    auto lines = Lines(horizontalOverflow_ == HorizontalWrapMode::Wrap ? r.width : -1);
    float lineHeight = LineHeight();
    float blockHeight = float(lines.size()) * lineHeight;
    int a = int(alignment_);
    // The anchor values must run row by row, three to a row: 5 gives alignX 1 and alignY 0.5,
    // right and middle.
    float alignX = float(a % 3) * 0.5f, alignY = float(a / 3) * 0.5f;  // 0 top, 1 bottom
    // For a rectangle 100 high and a block of 40, middle alignment starts 70 above the bottom. A
    // block taller than the rectangle spills over by the same rule.
    float top = r.y + r.height - (r.height - blockHeight) * alignY;
    float ascent = font->Ascent() * float(fontSize_);
    // Half of the spare line height goes above the letters, so wider spacing keeps them centred in
    // their line.
    float extraLeading =
        (lineHeight - (font->Ascent() + font->Descent()) * float(fontSize_)) * 0.5f;

    mesh.SetTexture(atlas.texture.get(), true);
    auto emit = [&](Vector2 offset, Vector4 color) {
        float baseline = top - extraLeading - ascent;
        for (const Line& line : lines) {
            float x = r.x + (r.width - line.width) * alignX;
            for (size_t i = 0; i < line.codepoints.size(); ++i) {
                uint32_t cp = line.codepoints[i];
                auto it = atlas.glyphs.find(cp);
                // A character missing from the atlas shows the replacement character, if baked.
                // Blank glyphs get no quad, but the pen still advances by the original character,
                // in step with the measured width.
                if (it == atlas.glyphs.end())
                    it = atlas.glyphs.find(0xFFFD);
                if (it != atlas.glyphs.end() && it->second.x1 > it->second.x0) {
                    const BakedGlyph& g = it->second;
                    // Baked y runs downward while interface y runs up, so y1 gives the lower edge
                    // and v1 goes with it.
                    Vector2 min(x + g.x0 * toLocal, baseline - g.y1 * toLocal);
                    Vector2 max(x + g.x1 * toLocal, baseline - g.y0 * toLocal);
                    mesh.AddQuad(min + offset, max + offset, {g.u0, g.v1}, {g.u1, g.v0}, color);
                }
                x += font->Advance(cp) * float(fontSize_);
                if (i + 1 < line.codepoints.size())
                    x += font->Kerning(cp, line.codepoints[i + 1]) * float(fontSize_);
            }
            baseline -= lineHeight;
        }
    };
    Vector4 tint = Tint();
    // Eight shifted copies form the outline and go in first, so the letters lie over them.
    // Multiplying by the text's alpha makes the outline fade with the letters.
    if (outlineWidth_ > 0) {
        Vector4 oc = outlineColor_ * tint;
        oc.w *= Color().w;
        float w = outlineWidth_;
        for (Vector2 d : {Vector2(w, w), Vector2(-w, w), Vector2(w, -w), Vector2(-w, -w),
                          Vector2(w, 0), Vector2(-w, 0), Vector2(0, w), Vector2(0, -w)})
            emit(d, oc);
    }
    emit(Vector2(0), Color() * tint);
}

}  // namespace engine
