/*
 * Checks dressing a flag through FlagSetup, which puts a cloth material into the mesh renderer's
 * second slot and a sprite on the symbol's renderer. The symbol may sit on the flag itself or on a
 * child. The two parts are independent: a cloth with too few slots is left alone and logged, while
 * the symbol is still set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "gameplay/castle/CastleFlag.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Bowsiege::CastleFlag;

namespace {

class CastleFlagTest : public testing_support::HeadlessWorld {
protected:
    MaterialPtr pole = std::make_shared<Material>("Pole");
    MaterialPtr plain = std::make_shared<Material>("Plain Cloth");
    MaterialPtr gold = std::make_shared<Material>("Gold Cloth");
    Sprite& lion = world.AddAsset<Sprite>(
        "Lion", std::make_shared<Texture>("Lion", 1, 1, std::vector<uint8_t>{255, 255, 255, 255}));

    // The symbol's sprite is put on first, so the cloth is not simply the first renderer.
    CastleFlag& MakeFlag(std::vector<MaterialPtr> materials, bool symbolBelow) {
        SceneObject& flag = Make("Flag");
        SceneObject& holder = symbolBelow ? Make("Symbol", &flag.GetTransform()) : flag;
        symbol = &holder.AddComponent<SpriteRenderer>();
        flag.AddComponent<MeshFilter>();
        cloth = &flag.AddComponent<MeshRenderer>();
        cloth->SetSharedMaterials(std::move(materials));
        // The flag component goes on last, when both renderers are in place, so they can be found
        // whenever it looks for them.
        return flag.AddComponent<CastleFlag>();
    }

    // This and the cloth pointer refer to the flag made last; another MakeFlag call overwrites
    // them.
    SpriteRenderer* symbol = nullptr;
    MeshRenderer* cloth = nullptr;
};

}  // namespace

TEST_F(CastleFlagTest, TakesThePacksColourInTheClothSlotAndItsSymbol) {
    for (bool symbolBelow : {false, true}) {
        CastleFlag& flag = MakeFlag({pole, plain}, symbolBelow);
        flag.FlagSetup(gold, &lion);
        // Slot 0 keeps the pole and only slot 1 changes.
        EXPECT_EQ(cloth->SharedMaterials(), (std::vector<MaterialPtr>{pole, gold})) << symbolBelow;
        EXPECT_EQ(symbol->GetSprite(), &lion) << symbolBelow;
    }
}

TEST_F(CastleFlagTest, AClothWithOneSlotKeepsItAndSaysWhy) {
    LogCapture log;
    CastleFlag& flag = MakeFlag({plain}, true);
    flag.FlagSetup(gold, &lion);
    EXPECT_EQ(cloth->SharedMaterials(), std::vector<MaterialPtr>{plain});
    EXPECT_EQ(symbol->GetSprite(), &lion);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Flag \"Flag\" needs a renderer with two material slots for its colour; it has 1"));
}

TEST_F(CastleFlagTest, TheSymbolShowsOnlyWithASprite) {
    CastleFlag& flag = MakeFlag({pole, plain}, true);
    // Switched off first, so the check shows that setting a sprite also enables the renderer, and
    // not just that it was on from the start.
    symbol->SetEnabled(false);
    flag.FlagSetup(gold, &lion);
    EXPECT_TRUE(symbol->Enabled());
    flag.FlagSetup(gold, nullptr);
    EXPECT_EQ(symbol->GetSprite(), nullptr);
    EXPECT_FALSE(symbol->Enabled()) << "a sprite renderer without a sprite draws a white square";
}
