/*
 * Builds arrows from several looks and checks their shape and wiring. The root sits at the tip and
 * the nock, its first child, lies one length behind it and carries the mesh, with the trail below
 * it in the tree. Head colours are read from the mesh itself, and a copied arrow must refer to its
 * own parts.
 */
#include <gtest/gtest.h>

#include "content/models/ArrowModel.h"
#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Bowsiege::ArrowLook;
using Bowsiege::ArrowParts;

namespace {

class Arrow : public testing_support::HeadlessWorld {};

}  // namespace

TEST_F(Arrow, HasItsNockAsFirstChildALengthBehindTheTip) {
    struct Case {
        const char* what;
        ArrowLook look;
    };
    ArrowLook longer;
    longer.length = 1.4f;
    for (const Case& c : {Case{"plain", ArrowLook{}}, Case{"bomb", Bowsiege::BombArrowLook()},
                          Case{"longer", longer}}) {
        SCOPED_TRACE(c.what);
        ArrowParts arrow = Bowsiege::BuildArrow(world, c.look);
        Transform& root = arrow.root->GetTransform();
        ASSERT_GT(root.ChildCount(), 0u);
        EXPECT_EQ(&root.GetChild(0), arrow.nock.Get());
        // The longer look has length 1.4, so its nock is expected at z = -1.4.
        EXPECT_EQ(arrow.nock->LocalPosition(), Vector3(0, 0, -c.look.length));
        EXPECT_TRUE(arrow.trail->IsChildOf(*arrow.nock));
        EXPECT_EQ(&arrow.renderer->Owner(), &arrow.nock->Owner());
        EXPECT_EQ(arrow.renderer->SharedMaterial(), arrow.material);

        // Drawn along +z from the nock to the root, thin across.
        Bounds b = arrow.renderer->WorldBounds();
        EXPECT_NEAR(b.Max().z, 0, 1e-4f);
        EXPECT_NEAR(b.Min().z, -c.look.length, 0.05f);
        EXPECT_LT(b.Size().x, 0.2f);
        EXPECT_LT(b.Size().y, 0.2f);
    }
}

TEST_F(Arrow, TheBombArrowWearsADarkHead) {
    auto headColour = [&](const ArrowLook& look) {
        ArrowParts arrow = Bowsiege::BuildArrow(world, look);
        const Mesh& mesh = *arrow.nock->Owner().GetComponent<MeshFilter>()->SharedMesh();
        // The colour of the vertex nearest the tip.
        size_t tip = 0;
        for (size_t i = 0; i < mesh.Vertices().size(); ++i)
            if (mesh.Vertices()[i].z > mesh.Vertices()[tip].z)
                tip = i;
        return mesh.Colors()[tip];
    };
    Color plain = headColour(ArrowLook{}), bomb = headColour(Bowsiege::BombArrowLook());
    EXPECT_EQ(plain, ArrowLook{}.headColor);
    EXPECT_EQ(bomb, Bowsiege::BombArrowLook().headColor);
    // The three channels together stay below 0.6, so they average less than 0.2.
    EXPECT_LT(bomb.x + bomb.y + bomb.z, 0.6f);
}

TEST_F(Arrow, ACopyPointsItsPartsAtItsOwnTree) {
    ArrowParts arrow = Bowsiege::BuildArrow(world);
    SceneObject& copy = world.Instantiate(*arrow.root);
    const ArrowParts& mine = copy.GetComponent<Bowsiege::ArrowRig>()->parts;
    EXPECT_EQ(mine.root.Get(), &copy);
    for (Transform* t : {mine.nock.Get(), mine.trail.Get()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsChildOf(copy.GetTransform()));
    }
    ASSERT_TRUE(mine.renderer);
    // If the copy kept the template's reference, it would still be non-null, so the two are
    // compared as well.
    EXPECT_NE(mine.renderer.Get(), arrow.renderer.Get());
    // In the copy too, the renderer and the nock must be on one object.
    EXPECT_EQ(&mine.renderer->Owner(), &mine.nock->Owner());
}
