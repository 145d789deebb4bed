/*
 * Pins down when renderers share a material or mesh and when they own one. SharedMaterial hands
 * out the object in common, while GetMaterial replaces it with a private copy on first use;
 * MeshFilter follows the same pattern with SharedMesh and GetMesh. The fixture's renderers start
 * with the same box mesh and material, so the tests can watch one of them split off, both in its
 * values and in the number of draw batches. A separate test covers how shader parameters are
 * converted.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessWorld.h"

using namespace engine;

class MaterialSharing : public testing_support::HeadlessWorld {
protected:
    MaterialPtr shared = std::make_shared<Material>("Stone");
    MeshRenderer& MakeRenderer(const char* name) {
        SceneObject& o = Make(name);
        o.AddComponent<MeshFilter>().SetSharedMesh(
            world.System<RenderSystem>().PrimitiveMesh(PrimitiveType::Box));
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(shared);
        return r;
    }
};

TEST_F(MaterialSharing, ChangingASharedMaterialChangesEveryRendererUsingIt) {
    MeshRenderer& a = MakeRenderer("a");
    MeshRenderer& b = MakeRenderer("b");
    a.SharedMaterial()->SetColor("_MainColor", {1, 0, 0, 1});
    EXPECT_EQ(b.SharedMaterial()->GetColor("_MainColor"), Vector4(1, 0, 0, 1));
    EXPECT_EQ(a.SharedMaterial(), b.SharedMaterial());
}

TEST_F(MaterialSharing, GetMaterialGivesTheRendererItsOwnCopyOnce) {
    MeshRenderer& a = MakeRenderer("a");
    MeshRenderer& b = MakeRenderer("b");
    shared->SetFloat("Alpha", 0.5f);
    // From here on the renderer's shared material is this copy too, as the last check shows.
    Material& own = a.GetMaterial();
    EXPECT_NE(&own, shared.get());
    EXPECT_FLOAT_EQ(own.GetFloat("Alpha"), 0.5f);  // starts as a copy
    EXPECT_EQ(own.Name(), "Stone (Instance)");
    own.SetFloat("Alpha", 0.1f);
    EXPECT_FLOAT_EQ(shared->GetFloat("Alpha"), 0.5f);
    EXPECT_EQ(b.SharedMaterial(), shared);
    EXPECT_EQ(&a.GetMaterial(), &own);  // the same copy on later calls
    EXPECT_EQ(a.SharedMaterial().get(), &own);
}

TEST_F(MaterialSharing, ACopiedObjectSharesTheMaterialUntilItAsksForItsOwn) {
    MeshRenderer& a = MakeRenderer("a");
    a.GetMaterial().SetFloat("Alpha", 0.3f);
    // Instantiating clones the object but not its material, even though that material was already
    // a private copy of the original.
    auto& copy = world.Instantiate(a);
    EXPECT_EQ(copy.SharedMaterial(), a.SharedMaterial());
    // The clone must split off again here; otherwise 0.9 would overwrite the 0.3 still expected
    // from the original.
    copy.GetMaterial().SetFloat("Alpha", 0.9f);
    EXPECT_FLOAT_EQ(a.GetMaterial().GetFloat("Alpha"), 0.3f);
}

TEST_F(MaterialSharing, SettingASharedMaterialAgainDropsTheOwnCopy) {
    MeshRenderer& a = MakeRenderer("a");
    a.GetMaterial();
    a.SetSharedMaterial(shared);
    EXPECT_EQ(a.SharedMaterial(), shared);
    // The dropped copy is not replaced by the shared material itself: asking again makes a new
    // copy.
    EXPECT_NE(&a.GetMaterial(), shared.get());
}

TEST_F(MaterialSharing, RenderersSharingMeshAndMaterialDrawInOneCallUntilOneTakesItsOwn) {
    MeshRenderer& a = MakeRenderer("a");
    MakeRenderer("b");
    MakeRenderer("c");
    auto& cam = Make("camera").AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 0, -10});
    Frames(1);
    auto& rs = world.System<RenderSystem>();
    ASSERT_EQ(rs.LastFrame().passes.size(), 1u);
    EXPECT_EQ(rs.LastFrame().passes[0].opaque.size(), 1u);
    // One batch with three instances: a, b and c agree in both mesh and material.
    EXPECT_EQ(rs.LastFrame().passes[0].opaque[0].count, 3u);
    a.GetMaterial();
    Frames(1);
    // The private material puts a in a batch of its own, while b and c still share the other.
    EXPECT_EQ(rs.LastFrame().passes[0].opaque.size(), 2u);
}

TEST(ShaderParameters, AbsentParametersReadAsZeroAndKindsDecideTheConversion) {
    ShaderParameters p;
    EXPECT_EQ(p.GetFloat("_Nothing"), 0.0f);
    EXPECT_EQ(p.GetVector("_Nothing"), Vector4(0));
    p.SetColor("_C", {0.5f, 0.5f, 0.5f, 0.5f});
    // The same four numbers are stored under both names, so a difference in the result can only
    // come from the setter used.
    p.SetVector("_V", {0.5f, 0.5f, 0.5f, 0.5f});
    Vector4 c = p.Find("_C")->ShaderValue();
    EXPECT_NEAR(c.x, 0.214f, 1e-3);  // sRGB 0.5 in linear light
    EXPECT_FLOAT_EQ(c.w, 0.5f);      // alpha is never converted
    EXPECT_EQ(p.Find("_V")->ShaderValue(), Vector4(0.5f));
}

TEST_F(MaterialSharing, AFiltersOwnMeshIsACopyThatLeavesTheSharedOneAlone) {
    MeshRenderer& a = MakeRenderer("a");
    MeshRenderer& b = MakeRenderer("b");
    auto* fa = a.Owner().GetComponent<MeshFilter>();
    auto* fb = b.Owner().GetComponent<MeshFilter>();
    // This local mesh pointer hides the fixture's material of the same name for the rest of the
    // test.
    MeshPtr shared = fa->SharedMesh();
    Mesh& own = fa->GetMesh();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.Vertices(), shared->Vertices());
    own.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The box still has its 24 vertices, four for each of six faces, although the copy was cut
    // down to three.
    EXPECT_EQ(shared->Vertices().size(), 24u);
    EXPECT_EQ(fb->SharedMesh(), shared);
    EXPECT_EQ(&fa->GetMesh(), &own);
}
