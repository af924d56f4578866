/*
 * Checks that a SetGlobalVector component publishes a position and a movement direction as global
 * shader vectors. The position comes from a marker transform and the direction from a Speedometer
 * on a separate body, so the two can be moved independently. The constructor sets up the job
 * manager, the speedometer system and the meter in that order, as each is handed to the next; the
 * test then moves objects, runs frames and reads the globals by name.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "Player/FlyPrototype/SetGlobalVector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Shader.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
class SetGlobalVectorTest : public TestSupport::RuntimeFixture
{
protected:
    SetGlobalVectorTest()
    {
        // With no job workers, the measurements don't depend on the timing of background threads.
        Runtime.Jobs().SetJobWorkerCount(0);
        Runtime.Behaviours().BeginBatch();
        GameObject& systems = PersistentScene().CreateGameObject("Systems");
        Manager = systems.AddComponent<UltimateJobManager>();
        System = systems.AddComponent<SpeedometerSystem>();
        // No container is used here, so Construct is called by hand, before the batch ends.
        System->Construct(*Manager);
        Runtime.Behaviours().EndBatch({&systems});

        // The publisher tracks a body and watches a separate marker, as the town wires it to the bird.
        nlohmann::json document = {{"objects",
                                    {{{"id", 1}, {"name", "Body"}, {"components", {{{"type", "Speedometer"}}}}},
                                     {{"id", 2}, {"name", "Marker"}, {"transform", {{"position", {4, 5, 6}}}}},
                                     {{"id", 3},
                                      {"name", "Publisher"},
                                      {"components",
                                       {{{"type", "SetGlobalVector"},
                                         {"_speedometer", {{"ref", 1}, {"component", "Speedometer"}}},
                                         {"_positionName", "_TestBirdPosition"},
                                         {"_directionName", "_TestBirdDirection"},
                                         {"_referenceTransform", {{"ref", 2}, {"component", "Transform"}}}}}}}}}};
        // A second batch, because the meter's Construct needs the system made in the first. Roots
        // follow the document: 0 is the body, 1 the marker, 2 the publisher.
        Runtime.Behaviours().BeginBatch();
        Roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Meter = Roots[0]->GetComponent<Speedometer>();
        Meter->Construct(*System, nullptr);
        Runtime.Behaviours().EndBatch(Roots);
    }
    // Runs before the base destructor, so the objects go while the runtime still exists.
    ~SetGlobalVectorTest() override { PersistentScene().DestroyAll(); }

    Vector4 Global(const char* name)
    {
        // The fallback of -9 in each component tells a vector that was never published from a
        // published zero.
        return RenderWorld::Of(Runtime).Globals().GetVector(Shader::PropertyToID(name), Vector4(-9.0f));
    }

    UltimateJobManager* Manager = nullptr;
    SpeedometerSystem* System = nullptr;
    Speedometer* Meter = nullptr;
    std::vector<GameObject*> Roots;
};
} // namespace

TEST_F(SetGlobalVectorTest, PublishesTheMarkerAndAZeroDirectionUntilTheBodyIsMeasuredMoving)
{
    Frame();
    EXPECT_EQ(Global("_TestBirdPosition"), Vector4(4, 5, 6, 0));
    // Published, but zero: the meters have no sample of the body yet.
    EXPECT_EQ(Global("_TestBirdDirection"), Vector4(0.0f));

    // The marker's z follows i and ends at 3, hence the position (1, 2, 3) below. The body moves
    // 0.5 along -z per frame, yet the direction's z is expected to be -1, as it has unit length.
    for (int i = 0; i < 4; ++i)
    {
        Roots[0]->GetTransform().Translate(Vector3(0.0f, 0.0f, -0.5f), Space::World);
        Roots[1]->GetTransform().SetPosition(Vector3(1.0f, 2.0f, float(i)));
        Frame();
    }
    EXPECT_EQ(Global("_TestBirdPosition"), Vector4(1, 2, 3, 0));
    Vector4 direction = Global("_TestBirdDirection");
    EXPECT_NEAR(direction.z, -1.0f, 1e-5f);
    EXPECT_EQ(direction.w, 0.0f);

    // A body that is gone publishes no movement rather than its last heading.
    Object::Destroy(Roots[0]);
    // The publisher outlives the body and must overwrite the (0, 0, -1) left from the loop.
    Frames(2);
    EXPECT_EQ(Global("_TestBirdDirection"), Vector4(0.0f));
}
