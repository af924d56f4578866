// People in the town as a player meets them: a few seconds after the start every person in view is drawn by
// the merged mesh of the band it is seen at, its parts switched off, and looks as its parts did the frame
// before the swap.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/ColorCulling/ColorCullingSettings.h"
#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using Velmora::Batcher::SkinsBatcher;

namespace
{
class PeopleMergedInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = AddRenderer();

    // As the game draws: colour culling tells each person its band, outlines on.
    RenderSystem& AddRenderer()
    {
        auto& renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));
        renderer.Pipeline().AddFeature<ColorCullingRenderFeature>(
            ColorCullingSettings::FromContent(renderer.World().Assets()));
        renderer.Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(Runtime);
        return renderer;
    }

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
    }

    struct Shot
    {
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
    };
    Shot Read()
    {
        Shot shot;
        shot.pixels = Renderer.ReadScreenPixels(shot.width, shot.height);
        return shot;
    }

    // The screen box of a person's 1.8 m by 0.6 m column, clipped to the screen.
    struct Box
    {
        int x0, y0, x1, y1;
    };
    Box ScreenBox(const Transform& person, int width, int height)
    {
        Box box{width, height, -1, -1};
        for (int c = 0; c < 8; ++c)
        {
            const Vector3 corner =
                person.GetPosition() +
                Vector3((c & 1) != 0 ? 0.3f : -0.3f, (c & 2) != 0 ? 1.8f : 0.0f, (c & 4) != 0 ? 0.3f : -0.3f);
            const Vector3 s = Camera::Main(Runtime)->WorldToScreenPoint(corner);
            box.x0 = std::min(box.x0, static_cast<int>(s.x));
            box.y0 = std::min(box.y0, static_cast<int>(s.y));
            box.x1 = std::max(box.x1, static_cast<int>(s.x));
            box.y1 = std::max(box.y1, static_cast<int>(s.y));
        }
        return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width - 1), std::min(box.y1, height - 1)};
    }
};
} // namespace

TEST_F(PeopleMergedInTownTest, PeopleInViewShowTheirBandsMergedMeshAndLookAsTheirPartsDid)
{
    Velmora::Actors::Actor* idler = nullptr;
    for (auto* actor : Town->FindObjectsOfType<Velmora::Actors::Actor>())
        if (actor->GetGameObject().GetName() == "IdlePedestrianStanding")
            idler = actor;
    ASSERT_NE(idler, nullptr);
    auto* batcher = idler->GetGameObject().GetComponent<SkinsBatcher>();
    ASSERT_NE(batcher, nullptr);
    Transform* spine = idler->GetTransform().Find("spine_phys");
    if (spine == nullptr)
        for (auto* t : idler->GetGameObject().GetComponentsInChildren<Transform>(true))
            if (t->GetGameObject().GetName() == "spine_phys")
                spine = t;
    ASSERT_NE(spine, nullptr);

    // Standing three metres before the person, looking at it, as the merges begin.
    const Transform& body = idler->GetTransform();
    Bird->Teleport(body.GetPosition() + body.Forward() * 3.0f + Vector3(0.0f, 0.05f, 0.0f));
    ASSERT_TRUE(AimAt(*spine, 0.1f));
    ASSERT_FALSE(batcher->IsMerged()) << "the parts show for the first seconds";

    // The frames either side of the swap.
    Shot before = Read();
    bool merged = false;
    for (int frame = 0; frame < 8 * 60 && !merged; ++frame)
    {
        Step();
        merged = batcher->IsMerged();
        if (!merged)
            before = Read();
    }
    ASSERT_TRUE(merged);
    const Shot after = Read();
    // Those shown in the street by now (not culled whole, not waiting in the pool): one that comes later
    // merges a few seconds after it shows.
    std::vector<SkinsBatcher*> out;
    for (SkinsBatcher* person : Town->FindObjectsOfType<SkinsBatcher>())
        if (!person->batchedSkinnedMeshes.empty() && person->batchedSkinnedMeshes[0] &&
            person->batchedSkinnedMeshes[0]->GetGameObject().ActiveInHierarchy())
            out.push_back(person);
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    const Box box = ScreenBox(body, after.width, after.height);
    ASSERT_GT(box.x1 - box.x0, 20) << "the person is on screen";
    ASSERT_GT(box.y1 - box.y0, 40);
    long total = 0;
    int changed = 0;
    int pixels = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x, ++pixels)
        {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(after.width) + static_cast<size_t>(x)) * 4;
            int d = 0;
            for (size_t k = 0; k < 3; ++k)
                d += std::abs(static_cast<int>(after.pixels[i + k]) - static_cast<int>(before.pixels[i + k]));
            total += d;
            changed += d > 90 ? 1 : 0;
        }
    const double mean = static_cast<double>(total) / pixels;
    EXPECT_LT(mean, 12.0) << "mean change over the person's " << pixels << " pixels";
    EXPECT_LT(changed, pixels / 20) << "pixels that changed strongly";

    // The face lives on in the merged mesh: a blink closes the merged eyes.
    Engine::SkinnedMeshRenderer& near = *batcher->batchedSkinnedMeshes[0];
    const int blink = near.SharedMesh()->GetBlendShapeIndex("BlinkLeft");
    ASSERT_GE(blink, 0) << "the face's shapes are carried by name";
    idler->GetModule<Velmora::Actors::FaceBlendshapesModule>().SetBlink(100.0f);
    EXPECT_EQ(near.GetBlendShapeWeight(blink), 100.0f);
    idler->GetModule<Velmora::Actors::FaceBlendshapesModule>().SetBlink(0.0f);
    EXPECT_EQ(near.GetBlendShapeWeight(blink), 0.0f);

    // Everybody in view: the merged renderer of its band on, every part it merged off, once the merges of
    // those shown only lately have had their time.
    Run(5.0f);
    int inView = 0;
    for (SkinsBatcher* person : out)
    {
        auto* occlude = person->GetGameObject().GetComponentInChildren<ColorCullingOcclude>();
        if (occlude == nullptr || !occlude->IsVisible() || !person->GetGameObject().ActiveInHierarchy())
            continue;
        ++inView;
        const std::string& name = person->GetGameObject().GetName();
        ASSERT_TRUE(person->IsMerged()) << name;
        const size_t band = static_cast<size_t>(occlude->LODDistance());
        ASSERT_LT(band, person->batchedSkinnedMeshes.size()) << name;
        // Shown: skinned on the GPU once its GPU skinning took the merged mesh, else by the merged renderer.
        for (size_t i = 0; i < person->batchedSkinnedMeshes.size(); ++i)
        {
            SkinnedMeshRenderer& merged = *person->batchedSkinnedMeshes[i];
            const auto* flex = merged.GetGameObject().GetComponent<VLM::Flexmesh::FlexmeshRenderer>();
            const bool shown = flex != nullptr && flex->IsInitialized() ? flex->IsEnabled() && flex->IsDrawnOnGpu()
                                                                        : merged.IsEnabled();
            EXPECT_EQ(shown, i == band) << name << " band " << band << ", merged mesh "
                                        << (merged.SharedMesh() != nullptr);
        }
        for (const auto& part : person->levels[band].renderers)
        {
            if (part)
            {
                EXPECT_FALSE(part->IsEnabled()) << name << ": " << part->GetGameObject().GetName();
            }
        }
    }
    EXPECT_GT(inView, 0);
}
