// People in the town drawn as the game draws them (headless Mesa, colour culling and outlines): once a
// person's parts are merged, it is skinned on the GPU and drawn with everyone else, and it looks as the
// same merged person skinned on the CPU, blinks, and an outlined one keeps its outline.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Actors/Modules/Emotions/FaceBlendshapes.h"
#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/ColorCulling/ColorCullingSettings.h"
#include "Plugins/Flexmesh/Core/Flexmesh.h"
#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

using namespace Engine;
using Velmora::Batcher::SkinsBatcher;
using VLM::Flexmesh::FlexmeshRenderer;

namespace
{
class PeopleOnGpuInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = AddRenderer();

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

    GameObject* Person(const char* name)
    {
        for (auto* actor : Town->FindObjectsOfType<Velmora::Actors::Actor>())
            if (actor->GetGameObject().GetName() == name)
                return &actor->GetGameObject();
        return nullptr;
    }

    static Transform* Child(GameObject& person, const char* name)
    {
        for (auto* t : person.GetComponentsInChildren<Transform>(true))
            if (t->GetGameObject().GetName() == name)
                return t;
        return nullptr;
    }

    // Standing three metres before the person, the view turned onto its chest with drags.
    void FacePerson(GameObject& person)
    {
        const Transform& body = person.GetTransform();
        Bird->Teleport(body.GetPosition() + body.Forward() * 3.0f + Vector3(0.0f, 0.05f, 0.0f));
        Transform* spine = Child(person, "spine_phys");
        ASSERT_NE(spine, nullptr);
        ASSERT_TRUE(AimAt(*spine, 0.1f));
    }

    // The merged renderer the person shows now, drawn on the GPU; null while none is.
    static FlexmeshRenderer* ShownOnGpu(SkinsBatcher& batcher)
    {
        for (const auto& merged : batcher.batchedSkinnedMeshes)
            if (merged)
                if (auto* flex = merged->GetGameObject().GetComponent<FlexmeshRenderer>();
                    flex != nullptr && flex->IsEnabled() && flex->IsDrawnOnGpu())
                    return flex;
        return nullptr;
    }

    // The renderer's world-space vertices as the GPU last wrote them.
    static std::vector<Vector3> GpuVertices(const FlexmeshRenderer& flex)
    {
        std::shared_ptr<Mesh> store;
        int subMesh = -1;
        std::vector<Vector3> result;
        if (!flex.GetGpuCopy(store, subMesh))
            return result;
        const std::vector<float> all = store->GetVertexBuffer(VertexAttribute::Position)->GetData<float>();
        const SubMeshDescriptor& own = store->GetSubMesh(subMesh);
        for (int v = own.FirstVertex; v < own.FirstVertex + own.VertexCount; ++v)
            result.emplace_back(all[static_cast<size_t>(v) * 3], all[static_cast<size_t>(v) * 3 + 1],
                                all[static_cast<size_t>(v) * 3 + 2]);
        return result;
    }

    // One box per bone of what the GPU drew last, from each vertex's strongest bone, keyed by the bone.
    static std::map<const Transform*, Bounds> GpuBoxes(const FlexmeshRenderer& flex)
    {
        std::map<const Transform*, Bounds> boxes;
        const SkinnedMeshRenderer* skinned = flex.SkinnedRenderer();
        if (skinned == nullptr || skinned->SharedMesh() == nullptr)
            return boxes;
        const std::vector<Vector3> vertices = GpuVertices(flex);
        const std::vector<BoneWeight>& weights = skinned->SharedMesh()->GetBoneWeights();
        for (size_t v = 0; v < vertices.size() && v < weights.size(); ++v)
        {
            const BoneWeight& w = weights[v];
            const auto strongest = std::max_element(w.Weight.begin(), w.Weight.end()) - w.Weight.begin();
            const size_t bone = static_cast<size_t>(w.BoneIndex[static_cast<size_t>(strongest)]);
            if (bone >= skinned->Bones().size() || skinned->Bones()[bone].Get() == nullptr)
                continue;
            auto [it, added] =
                boxes.try_emplace(skinned->Bones()[bone].Get(), Bounds::FromCenterSize(vertices[v], Vector3(0.0f)));
            if (!added)
                it->second.Encapsulate(vertices[v]);
        }
        return boxes;
    }

    // What the GPU drew of a person against where its rigid parts are: the vertices each bone carries fill
    // the box of the parts that ride that bone (a part rides the nearest unscaled transform of itself and its
    // ancestors). The world is rendered twice first, so the GPU has caught up with the bones.
    static std::string Misplaced(GameObject& person, const FlexmeshRenderer& flex, int minimum)
    {
        constexpr float tolerance = 0.03f;
        std::ostringstream out;
        const std::map<const Transform*, Bounds> boxes = GpuBoxes(flex);
        if (boxes.empty())
            return "nothing read back; ";
        std::map<const Transform*, Bounds> parts;
        for (MeshRenderer* part : person.GetComponentsInChildren<MeshRenderer>(true))
        {
            const Transform* carrier = &part->GetTransform();
            auto scaled = [](const Vector3& s)
            { return std::abs(s.x - 1.0f) > 1e-4f || std::abs(s.y - 1.0f) > 1e-4f || std::abs(s.z - 1.0f) > 1e-4f; };
            while (carrier->GetParent() != nullptr && scaled(carrier->GetLocalScale()))
                carrier = carrier->GetParent();
            if (boxes.count(carrier) == 0 || part->IsEnabled())
                continue; // not merged: it draws itself
            auto [it, added] = parts.try_emplace(carrier, part->GetBounds());
            if (!added)
                it->second.Encapsulate(part->GetBounds());
        }
        int compared = 0;
        for (const auto& [bone, expected] : parts)
        {
            ++compared;
            const Bounds& drawn = boxes.at(bone);
            const float off = glm::length(drawn.center - expected.center);
            Bounds reach = expected;
            reach.Expand(2.0f * tolerance);
            if (off > tolerance || !reach.Contains(drawn.Min()) || !reach.Contains(drawn.Max()))
                out << bone->GetGameObject().GetName() << " drawn " << off << " m off its parts; ";
        }
        if (compared < minimum)
            out << "only " << compared << " bones carry rigid parts; ";
        return out.str();
    }

    // Every merged person the GPU draws now is drawn where its parts are; how many there were.
    int ExpectWholeOnGpu(const std::string& form, int minimum)
    {
        Render();
        int checked = 0;
        for (SkinsBatcher* person : Town->FindObjectsOfType<SkinsBatcher>())
            if (const FlexmeshRenderer* flex = ShownOnGpu(*person))
            {
                ++checked;
                const std::string broken = Misplaced(person->GetGameObject(), *flex, minimum);
                EXPECT_TRUE(broken.empty()) << form << ": " << person->GetGameObject().GetName() << ": " << broken;
            }
        return checked;
    }

    struct Shot
    {
        std::vector<uint8_t> Pixels;
        int Width = 0;
        int Height = 0;
    };
    // Renders the world as it stands (no step of the game); twice, as the GPU skins one frame behind.
    Shot Render(int frames = 2)
    {
        for (int i = 0; i < frames; ++i)
            Renderer.RenderFrame();
        Shot shot;
        shot.Pixels = Renderer.ReadScreenPixels(shot.Width, shot.Height);
        return shot;
    }

    struct Box
    {
        int X0, Y0, X1, Y1;
    };
    // The screen box of a person's 1.8 m by 0.6 m column, clipped to the screen.
    Box ScreenBox(const Transform& person, int width, int height)
    {
        Box box{width, height, -1, -1};
        for (int c = 0; c < 8; ++c)
        {
            const Vector3 corner =
                person.GetPosition() +
                Vector3((c & 1) != 0 ? 0.3f : -0.3f, (c & 2) != 0 ? 1.8f : 0.0f, (c & 4) != 0 ? 0.3f : -0.3f);
            const Vector3 s = Camera::Main(Runtime)->WorldToScreenPoint(corner);
            box.X0 = std::min(box.X0, static_cast<int>(s.x));
            box.Y0 = std::min(box.Y0, static_cast<int>(s.y));
            box.X1 = std::max(box.X1, static_cast<int>(s.x));
            box.Y1 = std::max(box.Y1, static_cast<int>(s.y));
        }
        return {std::max(box.X0, 0), std::max(box.Y0, 0), std::min(box.X1, width - 1), std::min(box.Y1, height - 1)};
    }

    // Summed colour difference per pixel of the box, and the pixels that changed strongly.
    static std::pair<double, int> Difference(const Shot& a, const Shot& b, const Box& box)
    {
        long total = 0;
        int changed = 0;
        int pixels = 0;
        for (int y = box.Y0; y <= box.Y1; ++y)
            for (int x = box.X0; x <= box.X1; ++x, ++pixels)
            {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.Width) + static_cast<size_t>(x)) * 4;
                int d = 0;
                for (size_t k = 0; k < 3; ++k)
                    d += std::abs(static_cast<int>(a.Pixels[i + k]) - static_cast<int>(b.Pixels[i + k]));
                total += d;
                changed += d > 90 ? 1 : 0;
            }
        return {pixels > 0 ? static_cast<double>(total) / pixels : 0.0, changed};
    }

    // Pixels of the box near the outline's yellow.
    static int Yellow(const Shot& shot, const Box& box)
    {
        int count = 0;
        for (int y = box.Y0; y <= box.Y1; ++y)
            for (int x = box.X0; x <= box.X1; ++x)
            {
                const size_t i =
                    (static_cast<size_t>(y) * static_cast<size_t>(shot.Width) + static_cast<size_t>(x)) * 4;
                const int r = shot.Pixels[i];
                const int g = shot.Pixels[i + 1];
                const int b = shot.Pixels[i + 2];
                count += r > 200 && g > 160 && b < 90 ? 1 : 0;
            }
        return count;
    }
};
} // namespace

TEST_F(PeopleOnGpuInTownTest, APersonLooksAsItsCpuSkinnedSelfAndBlinks)
{
    GameObject* idler = Person("IdlePedestrianStanding");
    ASSERT_NE(idler, nullptr);
    auto* batcher = idler->GetComponent<SkinsBatcher>();
    ASSERT_NE(batcher, nullptr);
    ASSERT_NO_FATAL_FAILURE(FacePerson(*idler));
    ASSERT_TRUE(RunUntil(8.0f, [&] { return ShownOnGpu(*batcher) != nullptr; })) << "merged and on the GPU";
    Run(0.5f);
    FlexmeshRenderer* flex = ShownOnGpu(*batcher);
    ASSERT_NE(flex, nullptr);

    // The same pose skinned on the GPU and, with its GPU skinning off, by the merged renderer on the CPU.
    const Shot gpu = Render();
    SkinnedMeshRenderer* skinned = flex->SkinnedRenderer();
    ASSERT_NE(skinned, nullptr);
    flex->SetEnabled(false);
    skinned->SetEnabled(true);
    const Shot cpu = Render();
    skinned->SetEnabled(false);
    flex->SetEnabled(true);
    ASSERT_EQ(gpu.Pixels.size(), cpu.Pixels.size());
    const Box box = ScreenBox(idler->GetTransform(), gpu.Width, gpu.Height);
    ASSERT_GT(box.X1 - box.X0, 20) << "the person is on screen";
    ASSERT_GT(box.Y1 - box.Y0, 40);
    // Without the person the box looks different: it is there in both.
    skinned->SetEnabled(false);
    flex->SetEnabled(false);
    const Shot none = Render();
    flex->SetEnabled(true);
    const Shot back = Render();
    const auto [absent, absentChanged] = Difference(gpu, none, box);
    ASSERT_GT(absentChanged, 200) << "the person covers part of its box";
    const auto [mean, changed] = Difference(gpu, cpu, box);
    EXPECT_LT(mean, 4.0) << "mean colour difference over the person's box (without it: " << absent << ")";
    EXPECT_LT(changed, absentChanged / 20) << "pixels that differ strongly";
    EXPECT_LT(Difference(gpu, back, box).first, 1.0) << "registered again, it is drawn as before";

    // A blink, as the eyes close them: the face's shapes move only the eyelids' vertices on the GPU.
    flex = ShownOnGpu(*batcher);
    ASSERT_NE(flex, nullptr);
    const std::vector<Vector3> open = GpuVertices(*flex);
    auto& face = idler->GetComponent<Velmora::Actors::Actor>()->GetModule<Velmora::Actors::FaceBlendshapesModule>();
    face.SetBlink(100.0f);
    Render();
    const std::vector<Vector3> closed = GpuVertices(*flex);
    face.SetBlink(0.0f);
    ASSERT_EQ(open.size(), closed.size());
    ASSERT_FALSE(open.empty());
    const Mesh& merged = *skinned->SharedMesh();
    // Both lids' shapes: a vertex either eyelid moves.
    std::vector<Vector3> deltas(open.size(), Vector3(0.0f));
    for (FaceBlendshapes lid : {FaceBlendshapes::BlinkLeft, FaceBlendshapes::BlinkRight})
    {
        const int shape = merged.GetBlendShapeIndex(FaceBlendshapeName(lid));
        ASSERT_GE(shape, 0) << "the merged mesh carries the face's blink";
        const std::vector<Vector3>& frame = merged.GetBlendShape(shape).Frames.back().DeltaVertices;
        ASSERT_EQ(frame.size(), deltas.size());
        for (size_t v = 0; v < deltas.size(); ++v)
            deltas[v] += frame[v];
    }
    int lids = 0;
    int movedLids = 0;
    float still = 0.0f;
    for (size_t v = 0; v < open.size(); ++v)
    {
        const float moved = glm::length(closed[v] - open[v]);
        if (glm::length(deltas[v]) > 1e-4f)
        {
            ++lids;
            movedLids += moved > 0.5f * glm::length(deltas[v]) ? 1 : 0;
        }
        else
            still = std::max(still, moved);
    }
    EXPECT_GT(lids, 0);
    EXPECT_GT(movedLids, lids / 2) << "the lids close";
    EXPECT_LT(still, 1e-4f) << "nothing else moves";
}

TEST_F(PeopleOnGpuInTownTest, EveryonePoolsInAndOutOnTheGpuOnceAndTheOutlinedOneKeepsItsOutline)
{
    GameObject* bystander = Person("Bystander_0");
    ASSERT_NE(bystander, nullptr);
    auto* batcher = bystander->GetComponent<SkinsBatcher>();
    ASSERT_NE(batcher, nullptr);
    ASSERT_NO_FATAL_FAILURE(FacePerson(*bystander));
    const Box first = ScreenBox(bystander->GetTransform(), 1280, 720);
    const Shot parts = Render(1);
    const Box box{std::max(first.X0 - 12, 0), std::max(first.Y0 - 12, 0), std::min(first.X1 + 12, parts.Width - 1),
                  std::min(first.Y1 + 12, parts.Height - 1)};
    const int partsYellow = Yellow(parts, box);
    ASSERT_GT(partsYellow, 30) << "the bystander is outlined from its parts";
    ASSERT_TRUE(RunUntil(8.0f, [&] { return ShownOnGpu(*batcher) != nullptr; }));
    const Shot merged = Render();
    EXPECT_GT(Yellow(merged, ScreenBox(bystander->GetTransform(), merged.Width, merged.Height)) + Yellow(merged, box),
              partsYellow / 3)
        << "the outline traces the GPU copy";

    // Long enough for the pool to send people out and take them back: every merged person in view is drawn
    // by the GPU, and the GPU skinning holds each shown renderer once and nothing else.
    std::set<const FlexmeshRenderer*> seen;
    for (int second = 0; second < 20; ++second)
    {
        Run(1.0f);
        auto* flexmesh = VLM::Flexmesh::Flexmesh::Find(Runtime);
        ASSERT_NE(flexmesh, nullptr);
        std::set<const FlexmeshRenderer*> registered;
        const auto& list = flexmesh->Renderers();
        for (int i = 0; i < list.Length(); ++i)
        {
            ASSERT_TRUE(registered.insert(list[i]).second) << "registered twice";
            EXPECT_TRUE(list[i]->IsActiveAndEnabled()) << list[i]->GetGameObject().GetName() << " is off";
        }
        for (FlexmeshRenderer* flex : Town->FindObjectsOfType<FlexmeshRenderer>())
            if (flex->IsActiveAndEnabled() && flex->IsInitialized())
            {
                EXPECT_TRUE(registered.count(flex) == 1) << flex->GetGameObject().GetName() << " is not drawn";
                seen.insert(flex);
            }
        for (SkinsBatcher* person : Town->FindObjectsOfType<SkinsBatcher>())
        {
            auto* occlude = person->GetGameObject().GetComponentInChildren<ColorCullingOcclude>();
            if (occlude == nullptr || !occlude->IsVisible() || !person->GetGameObject().ActiveInHierarchy() ||
                !person->IsMerged())
                continue;
            EXPECT_NE(ShownOnGpu(*person), nullptr) << person->GetGameObject().GetName();
        }
    }
    EXPECT_GE(seen.size(), 3u) << "people were drawn on the GPU";
}

TEST_F(PeopleOnGpuInTownTest, PeopleAreDrawnWhereTheirPartsAreNearKnockedOutAndFar)
{
    GameObject* idler = Person("IdlePedestrianStanding");
    ASSERT_NE(idler, nullptr);
    auto* batcher = idler->GetComponent<SkinsBatcher>();
    ASSERT_NE(batcher, nullptr);
    ASSERT_NO_FATAL_FAILURE(FacePerson(*idler));
    ASSERT_TRUE(RunUntil(8.0f, [&] { return ShownOnGpu(*batcher) != nullptr; }));
    EXPECT_GT(ExpectWholeOnGpu("near", 10), 0);

    // Knocked out, its ragdoll falls and lies, drawn from the GPU all the while.
    using Velmora::Actors::ActorStatesBase;
    auto& machine = idler->GetComponent<Velmora::Actors::Actor>()->GetModule<Velmora::Actors::StateMachineModule>();
    machine.ChangeState(ActorStatesBase::Knockout);
    ASSERT_TRUE(machine.IsState(ActorStatesBase::Knockout));
    for (int frame = 0; frame < 90; ++frame)
    {
        Step();
        if (frame % 10 != 9)
            continue;
        Render();
        const FlexmeshRenderer* flex = ShownOnGpu(*batcher);
        ASSERT_NE(flex, nullptr) << "frame " << frame;
        const std::string broken = Misplaced(*idler, *flex, 10);
        ASSERT_TRUE(broken.empty()) << "knocked out, frame " << frame << ": " << broken;
    }

    // Far: the bird high above a corner of the town, where people show their farther bands' merged meshes
    // (those without rigid parts compare nothing).
    Bird->Teleport({-75.0f, 40.0f, 75.0f});
    Run(1.0f);
    ExpectWholeOnGpu("far", 0);
}
