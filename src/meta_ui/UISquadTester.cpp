/*
 * Fills the collection before handing it to the panel, so the panel's Setup already finds all ten
 * cards.
 */
#include "meta_ui/UISquadTester.h"

#include <memory>

namespace Bowsiege {

void UISquadTester::Start() {
    for (int i = 0; i < CARDS; ++i) collection.AddCard(std::make_shared<SquadCard>(baseType.Get()));
    if (panel) panel->Setup(collection);
}

}  // namespace Bowsiege
