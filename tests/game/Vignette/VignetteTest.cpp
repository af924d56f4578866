/*
 * Checks a screen vignette whose single visibility value drives its tint, texture offset and
 * scale, and fades to zero over time. Each test builds a quad from a scene document with its own
 * settings, sets or inherits a visibility, advances frames and reads the results from the
 * component, the shared material and the renderer.
 */
#include "support/RuntimeFixture.h"

#include "Vignette/Vignette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class VignetteTest : public TestSupport::RuntimeFixture
{
protected:
    Vignette* Screen = nullptr;
    MeshRenderer* Quad = nullptr;

    void Make(const nlohmann::json& settings)
    {
        // The reference points at object id 1 in the same document, so the vignette drives the
        // renderer beside it.
        nlohmann::json vignette = {{"type", "Vignette"}, {"_renderer", {{"ref", 1}, {"component", "MeshRenderer"}}}};
        // Settings are merged by key, so a test can also override the defaults above.
        vignette.update(settings);
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "Vignette"},
                                      {"components",
                                       {{{"type", "MeshFilter"}, {"primitive", "Quad"}},
                                        {{"type", "MeshRenderer"}, {"materials", {"materials/Vignette"}}},
                                        vignette}}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Screen = roots.front()->GetComponent<Vignette>();
        Quad = roots.front()->GetComponent<MeshRenderer>();
    }
    Color Tint() const { return Quad->SharedMaterial()->GetColor("_Color"); }
    // Runs before the base destructor, so the objects are destroyed while the runtime still
    // exists.
    ~VignetteTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(VignetteTest, AFadeDrivesTintTilingAndScaleAndStopsExactlyAtZero)
{
    Make({{"_useAlpha", true},
          {"_useTiling", true},
          {"_useScale", true},
          {"_color", {1, 0, 0, 0.2}},
          {"_startOffset", {0, 0}},
          {"_endOffset", {1, 0}},
          {"_lerpSpeed", 2}});
    Screen->SetVisibility(0.5f);
    // Speed 2 over 0.1 s takes off 0.2, so 0.5 drops to 0.3.
    Frame(0.1f);
    EXPECT_NEAR(Screen->Visibility(), 0.3f, 1e-5f);
    // Visibility replaces the configured alpha of 0.2, while red stays as set.
    EXPECT_NEAR(Tint().a, 0.3f, 1e-5f);
    EXPECT_EQ(Tint().r, 1.0f);
    EXPECT_NEAR(Quad->SharedMaterial()->GetTextureOffset("_BaseMap").x, 0.3f, 1e-5f);
    // The scale runs from 0.3 at visibility 0 towards 0.5 at 1, which gives 0.36 here.
    EXPECT_NEAR(Screen->GetTransform().GetLocalScale().x, 0.3f + 0.2f * 0.3f, 1e-5f);
    EXPECT_TRUE(Quad->IsEnabled());
    // A frame that crosses zero stores zero and applies the start values once more.
    Frame(0.5f);
    EXPECT_EQ(Screen->Visibility(), 0.0f);
    EXPECT_EQ(Tint().a, 0.0f);
    EXPECT_NEAR(Screen->GetTransform().GetLocalScale().x, 0.3f, 1e-5f);
    EXPECT_TRUE(Quad->IsEnabled());
    // The renderer goes off one frame after zero is reached, so the start values are applied
    // before it is hidden.
    Frame(0.1f);
    EXPECT_FALSE(Quad->IsEnabled());
}

TEST_F(VignetteTest, HeldItClampsAboveOneAndKeepsItsValue)
{
    Make({{"_useAlpha", true}});
    Screen->SetCanFadeOut(false);
    Screen->SetVisibility(3.0f);
    Frames(30);
    EXPECT_EQ(Screen->Visibility(), 1.0f);
    EXPECT_EQ(Tint().a, 1.0f);
    // A negative value hides the quad even while fading out is disabled.
    Screen->SetVisibility(-1.0f);
    Frame();
    EXPECT_FALSE(Quad->IsEnabled());
}

TEST_F(VignetteTest, FadeOutOnStartHoldsForTheDelayThenFades)
{
    // The configured visibility of 0 gives way to 1 when the fade on start begins.
    Make({{"_fadeOutOnStart", true}, {"_startDelay", 1}, {"_visibility", 0}});
    Frames(54); // 0.9 s
    EXPECT_EQ(Screen->Visibility(), 1.0f);
    // 72 frames make 1.2 s, so the fade has run for about 0.2 s after the 1 s delay.
    Frames(18);
    EXPECT_LT(Screen->Visibility(), 1.0f);
    Frames(60);
    EXPECT_EQ(Screen->Visibility(), 0.0f);
}
