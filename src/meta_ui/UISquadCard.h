#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/SquadCard.h"

namespace Bowsiege {

// The widget of one squad card in the squad screen's panel.
class UISquadCard : public engine::Cloneable<UISquadCard> {
public:
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Image> iconImage;
    engine::Event<> OnClick;

    const SquadCardPtr& Card() const { return card; }
    // Shows the card: its type's name and icon, and its level counted from 1.
    void SetCard(SquadCardPtr card);

private:
    SquadCardPtr card;
};

}  // namespace Bowsiege
