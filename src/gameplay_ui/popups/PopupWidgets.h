#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

namespace Bowsiege::popup_widgets {

// The pieces every popup is drawn with, in interface units of the 1080 × 1920
// reference: a cream panel under a ribbon title, pictures, labels and the
// game's raised buttons. Positions are anchors within the parent (0..1).

// A template root: a cream panel of this size at the centre of whatever it is opened under.
engine::RectTransform& Panel(engine::World& world, const std::string& name, engine::Vector2 size);
// A coloured ribbon across the panel's top edge carrying the title.
void Ribbon(engine::RectTransform& panel, const std::string& title, engine::Color color);
engine::Text& Label(engine::RectTransform& parent, const std::string& name, const std::string& text,
                    int size, engine::Vector2 anchor, engine::Vector2 box);
// White letters with a dark outline, for coloured ground.
engine::Text& BrightLabel(engine::RectTransform& parent, const std::string& name,
                          const std::string& text, int size, engine::Vector2 anchor,
                          engine::Vector2 box);
engine::Image& Picture(engine::RectTransform& parent, std::string_view picture,
                       engine::Vector2 anchor, engine::Vector2 size);
engine::Button& RaisedButton(engine::RectTransform& parent, const std::string& name,
                             const std::string& text, engine::Color color, engine::Vector2 anchor,
                             engine::Vector2 size);
// A round red button with a cross on the panel's top-right corner.
engine::Button& CloseButton(engine::RectTransform& panel);

}  // namespace Bowsiege::popup_widgets
