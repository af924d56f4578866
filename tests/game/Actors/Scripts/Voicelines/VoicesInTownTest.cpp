#include "support/TownPlay.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/window/HeadlessContext.h"

#include <string>

using namespace Engine;

namespace
{
// A GL context (headless Mesa) opened before the runtime that draws into it.
struct Screen
{
    HeadlessContext Context;
    std::string ContextError;
    bool Opened = Context.Open(ContextError);
};

// The town played by touch and drawn on a screen with the colour-ID culling, which tells the people how near
// the camera they are, so their mouths reach the voice lines as in the game.
class VoicesInTownTest : public Screen, public TestSupport::TownPlayFixture
{
protected:
    // From before the town loads, so what its start logs counts too.
    LogCapture Log;
    RenderSystem& Renderer = AddRenderer();
    ActorVoicelineManager* Voices = nullptr;

    RenderSystem& AddRenderer()
    {
        auto& renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));
        renderer.Pipeline().AddFeature<ColorCullingRenderFeature>(
            ColorCullingSettings::FromContent(renderer.World().Assets()));
        return renderer;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Opened) << ContextError;
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Voices = Town->FindObjectOfType<ActorVoicelineManager>();
        ASSERT_NE(Voices, nullptr);
    }

    // Every registered mouth belongs to an actor who is out in the town.
    void ExpectOnlyActiveMouths(const char* when)
    {
        for (const auto& mouth : Voices->MouthOpeners())
            if (mouth)
            {
                EXPECT_TRUE(mouth->IsActiveAndEnabled()) << when << ": " << mouth->GetGameObject().GetName();
            }
    }
};
} // namespace

TEST_F(VoicesInTownTest, StartingAndWalkingAboutRegistersOnlyPeopleOutInTownAndLogsNoErrors)
{
    // The pool makes its people one a frame and puts them away; the culling reports the town after a frame.
    Run(1.0f);
    ASSERT_NO_FATAL_FAILURE(FindStick());
    EXPECT_FALSE(Voices->MouthOpeners().empty()) << "the people near the bird are heard";
    ExpectOnlyActiveMouths("at the start");

    // Along the street and round, past people, while pooled ones go out and the silence is filled.
    for (int leg = 0; leg < 3; ++leg)
    {
        HoldStick(1.0f);
        Run(3.0f);
        ReleaseStick();
        DragFreeScreen({150.0f, 0.0f});
        Run(2.0f);
        ExpectOnlyActiveMouths("walking about");
    }

    EXPECT_EQ(Log.Count("More than 32 mouths"), 0);
    for (const LogCapture::Entry& entry : Log.Entries())
        EXPECT_LT(entry.Level, LogLevel::Error) << entry.Message;
}
