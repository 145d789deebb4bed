#pragma once

#include "meta/CardsCollection.h"
#include "meta/SquadType.h"
#include "meta_ui/UISquadCardsPanel.h"

namespace Bowsiege {

// Fills the squad screen with ten new cards of one type, to try the screen out.
class UISquadTester : public engine::Cloneable<UISquadTester> {
public:
    static constexpr int CARDS = 10;

    engine::Ref<SquadType> baseType;
    engine::Ref<UISquadCardsPanel> panel;

    CardsCollection& Collection() { return collection; }

protected:
    void Start() override;

private:
    CardsCollection collection;  // used as a plain object
};

}  // namespace Bowsiege
