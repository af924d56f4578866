// The blend-shape animator on a real skinned renderer: drivers' local positions and scales become weights
// of the named shapes in the frame update or late in the frame, and a mesh whose shape names repeat still
// gets its table, the repeat skipped and logged.
#include "Actors/Scripts/Blendshapes/BlendshapeAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "support/RuntimeFixture.h"

#include <array>

namespace
{
// Sets up an egg mesh with named shapes, a driver transform under it and an animator that ties the
// driver's axes to the shapes. The tests move the driver, run a frame and read the weights from
// the renderer.
class BlendshapeAnimatorTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::SkinnedMeshRenderer* Renderer = nullptr;
    BlendshapeAnimator* Animator = nullptr;
    Engine::Transform* Driver = nullptr;

    void SetUp() override
    {
        auto mesh = std::make_shared<Engine::Mesh>("Egg");
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        const int triangle[] = {0, 1, 2};
        mesh->SetTriangles(triangle);
        // The order here gives the shape indices that Weights() reads, 0 for Crack to 4 for Tall.
        // Deep has no driver.
        for (const char* name : {"Crack", "Bulge", "Squash", "Wide", "Tall", "Deep"})
            mesh->AddBlendShapeFrame(name, 100.0f, {{0, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}}, {});
        Engine::GameObject& egg = PersistentScene().CreateGameObject("Egg");
        Renderer = egg.AddComponent<Engine::SkinnedMeshRenderer>();
        Renderer->SetSharedMesh(mesh);
        Driver = &PersistentScene().CreateGameObject("Driver", &egg.GetTransform()).GetTransform();
        Animator = egg.AddComponent<BlendshapeAnimator>();
        Animator->SetRenderer(Renderer);
        BlendshapeTarget target;
        target._target = Driver;
        target._positionX = "Crack";
        target._positionY = "Bulge";
        target._positionZ = "Squash";
        target._scaleX = "Wide";
        target._scaleY = "Tall";
        // No shape has this name, so the axis has nothing to drive and must not disturb the other
        // five.
        target._scaleZ = "Nonexistent";
        Animator->Targets().push_back(target);
    }

    std::array<float, 5> Weights() const
    {
        std::array<float, 5> weights{};
        for (int i = 0; i < 5; ++i)
            weights[static_cast<size_t>(i)] = Renderer->GetBlendShapeWeight(i);
        return weights;
    }
};
} // namespace

TEST_F(BlendshapeAnimatorTest, DriversGiveTheWeightsOfTheirNamedShapes)
{
    struct Case
    {
        Engine::Vector3 Position, Scale;
        float Weight;
        std::array<float, 5> Expected; // Crack, Bulge, Squash (position) and Wide, Tall (inverse scale)
    };
    // A position gives its absolute value times 100, capped at 100: -0.3 gives 30 and 2.0 gives
    // 100. A scale gives what it lacks to 1, so 0.25 gives 75 and 1 gives 0. The animator's weight
    // then multiplies the result: in the last case scale 0 gives 100 x 0.5 = 50.
    for (const Case& c : {Case{{0.5f, -0.3f, 2.0f}, {1, 1, 1}, 1.0f, {50, 30, 100, 0, 0}},
                          Case{{0, 0, 0}, {0.25f, 1.0f, 1}, 1.0f, {0, 0, 0, 75, 0}},
                          Case{{1, 0, 0}, {0, 1, 1}, 0.5f, {50, 0, 0, 50, 0}}})
    {
        Driver->SetLocalPosition(c.Position);
        Driver->SetLocalScale(c.Scale);
        Animator->SetWeight(c.Weight);
        Frame();
        std::array<float, 5> weights = Weights();
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.Expected[i], 0.01f) << "shape " << i << " at weight " << c.Weight;
    }
    EXPECT_EQ(Animator->GetBlendshapeID("Nonexistent"), -1);
    // The getter works in the range 0 to 1, so the renderer's 50 from the last case reads as 0.5;
    // an empty name reads as 0.
    EXPECT_NEAR(Animator->GetBlendShape("Crack"), 0.5f, 0.001f);
    EXPECT_EQ(Animator->GetBlendShape(""), 0.0f);
}

TEST_F(BlendshapeAnimatorTest, ARepeatedShapeNameIsSkippedAndTheOthersStillDrive)
{
    Engine::LogCapture log;
    std::vector<std::string> names{"Crack", "Bulge", "Crack", "Wide"};
    auto table = BlendshapeAnimator::BuildNameTable(names, "Egg");
    // Values are positions in the full name list, so Wide keeps 3 although the repeat before it is
    // left out. Counting only the kept names would give 2 and drive the wrong shape.
    EXPECT_EQ(table, (std::map<std::string, int>{{"Crack", 0}, {"Bulge", 1}, {"Wide", 3}}));
    EXPECT_EQ(log.Count("'Egg' has the blend shape 'Crack' twice"), 1);
}
