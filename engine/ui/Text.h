#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Font;

// A text label drawn in its rectangle. Glyphs are baked at the font size times
// the canvas scale, so the letters stay sharp at any screen size.
class Text final : public Cloneable<Text, Graphic> {
public:
    enum class FontStyle { Normal, Bold };
    enum class HorizontalWrapMode { Wrap, Overflow };

    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Font* GetFont() const;
    void SetFont(Font* font) { font_ = font; }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    // Bold picks the bold face of the built-in font when no font was set.
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    // An outline drawn behind the letters; width 0 draws none.
    void SetOutline(Vector4 color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

    void Populate(UiMesh& mesh) const override;
    // The unwrapped width of the widest line, and the height of the lines as wrapped now.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    struct Line {
        std::vector<uint32_t> codepoints;
        float width = 0;
    };
    // The lines as they would be drawn in a box `maxWidth` wide (no limit when negative).
    std::vector<Line> Lines(float maxWidth) const;
    float LineHeight() const;

private:
    float Width(const std::vector<uint32_t>& cps, size_t from, size_t to) const;

    std::string text_;
    Font* font_ = nullptr;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    Vector4 outlineColor_{0, 0, 0, 1};
    float outlineWidth_ = 0;
};

}  // namespace engine
