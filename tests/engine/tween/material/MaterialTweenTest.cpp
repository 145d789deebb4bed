/*
 * Fades one named colour of a material over virtual time and checks that other colours stay put
 * and that the tween ends when its material is freed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/tween/MaterialTweens.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
class MaterialTween : public HeadlessWorld {};
}  // namespace

TEST_F(MaterialTween, FadesTheNamedColourPropertyOnly) {
    auto material = std::make_shared<Material>("body");
    material->SetColor("_MainColor", Color(1, 1, 1, 1));
    material->SetColor("_ShadowColor", Color(0, 0, 0, 1));
    auto tween = TweenMaterialColor(*material, "_MainColor", Color(0.6f, 0.6f, 0.6f, 1), 1.0f);
    tween->SetEase(Ease::Linear);
    Frames(30);
    // Half way from 1 to 0.6 is 0.8.
    EXPECT_NEAR(material->GetColor("_MainColor").x, 0.8f, 1e-3f);
    Frames(30);
    EXPECT_EQ(material->GetColor("_MainColor"), Color(0.6f, 0.6f, 0.6f, 1));
    EXPECT_EQ(material->GetColor("_ShadowColor"), Color(0, 0, 0, 1));
}

TEST_F(MaterialTween, StopsWhenTheMaterialIsFreed) {
    auto material = std::make_shared<Material>("body");
    auto tween = TweenMaterialColor(*material, "_ShadowColor", Color(0.5f, 0.5f, 0.7f, 1), 1.0f);
    Frames(10);
    // This drops the last owner. The tween was given a plain reference, so it must not keep the
    // material alive and has to notice that it is gone.
    material.reset();  // the dead unit's renderer went with its object
    Frames(60);
    EXPECT_FALSE(tween->IsActive());
    // A tween cut short this way is inactive but not complete.
    EXPECT_FALSE(tween->IsComplete());
}
