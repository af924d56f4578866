/*
 * Checks the tears of a crying actor from release to dissolve, using a scene built as JSON text.
 * An emotion change turns crying on or off, TearsModule times the releases, and the drops come
 * from the fixed set TearsController holds, switched on when released and off once dissolved. The
 * tests therefore read the state of the drops from whether their objects are active. Most steps
 * are counted in frames of the default length, 60 to a second, so the expected counts follow from
 * the pause range, the fall time and the dissolve time.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Tears/Tear.h"
#include "Actors/Modules/Tears/TearsController.h"
#include "Actors/Modules/Tears/TearsModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"

#include <cmath>

using Velmora::Actors::EmotionsModule;
using Velmora::Actors::TearsController;
using Velmora::Actors::TearsModule;

namespace
{
// A crying-capable actor high above empty space, with one tear point at 2 m and drops from the town's
// drop template; `drops` drops in its set, released every `minPeriod` to `maxPeriod` seconds.
std::string CryingActor(int drops, float minPeriod, float maxPeriod)
{
    // The numbers are spliced into the JSON between raw string pieces. Controller and module sit
    // on the same object, so both references use id 10, while the tear point is the child with id
    // 11.
    return R"({"id": 10, "name": "Face", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]},
        {"type": "Actor"}, {"type": "BodyReferencesModule"}, {"type": "FaceBlendshapesModule"},
        {"type": "EmotionsModule"},
        {"type": "TearsController", "_tearPrefab": "templates/TearDrop", "_maxProjectiles": )" +
           std::to_string(drops) + R"(},
        {"type": "TearsModule", "_tearsController": {"ref": 10, "component": "TearsController"}, "tearsEmotions": 9,
         "_minTearPeriod": )" +
           std::to_string(minPeriod) + R"(, "_maxTearPeriod": )" + std::to_string(maxPeriod) + R"(,
         "_tearPoints": [{"ref": 11, "component": "Transform"}]}],
      "children": [{"id": 11, "name": "TearPoint", "transform": {"position": [0, 2, 0]}}]})";
}

class TearsModuleTest : public TestSupport::ActorSceneFixture
{
protected:
    EmotionsModule* Emotions = nullptr;
    TearsController* Controller = nullptr;

    // `more`: further objects of the scene, after the actor.
    void Load(int drops, float minPeriod = 0.2f, float maxPeriod = 1.0f, const std::string& more = "")
    {
        std::string error;
        ASSERT_TRUE(LoadScene(CryingActor(drops, minPeriod, maxPeriod) + more, &error)) << error;
        // The set of drops is looked at only after this frame, when the controller has built it.
        Frame();
        Emotions = Find<EmotionsModule>("Face");
        Controller = Find<TearsController>("Face");
        ASSERT_NE(Controller, nullptr);
        ASSERT_EQ(Controller->TearPieceCount(), drops);
    }
    // The `true` includes inactive objects. Without it a drop waiting in the set would not be
    // found, and the tests fetch theirs before its first release.
    std::vector<Tear*> Drops() { return ActiveScene().FindObjectsOfType<Tear>(true); }
    // Counts the active drops, whether in the air, lying on the ground or dissolving.
    int Falling()
    {
        int falling = 0;
        for (Tear* tear : Drops())
            falling += tear->GetGameObject().ActiveSelf() ? 1 : 0;
        return falling;
    }
    // Reads the dissolve amount from the drop's first material: 0 is a whole drop, and the value
    // grows while it dissolves.
    static float DissolveOf(Tear& tear)
    {
        return tear.GetGameObject().GetComponent<Engine::MeshRenderer>()->SharedMaterials()[0]->GetFloat("_Dissolve");
    }
};
} // namespace

TEST_F(TearsModuleTest, ACryingActorShedsFallingDropsEveryFewTenthsAndStopsWhenItStopsCrying)
{
    Load(10);
    Frames(60);
    EXPECT_EQ(Falling(), 0) << "not crying";

    Emotions->ChangeEmotion(EmotionType::Sad, 100.0f, 0.05f, 0.0f);
    Frames(12);
    ASSERT_GE(Falling(), 1);
    for (Tear* tear : Drops())
        if (tear->GetGameObject().ActiveSelf())
        {
            Engine::Vector3 at = tear->GetTransform().GetPosition();
            EXPECT_LT(at.y, 2.0f);
            EXPECT_LT(std::abs(at.x) + std::abs(at.z), 0.01f) << "released at the tear point";
            EXPECT_LT(tear->Rigidbody()->GetVelocity().y, -0.5f) << "falls under gravity";
        }
    // With the 12 frames before, this makes 192 frames, or 3.2 s. The first drop came within 0.2 s
    // and the longest pause is 1 s, so the latest releases are at about 0.2, 1.2, 2.2 and 3.2 s:
    // at least four. The upper bound is the size of the set.
    Frames(3 * 60);
    // One drop per 0.2 to 1 s over about 3.2 s.
    EXPECT_GE(Falling(), 4);
    EXPECT_LE(Falling(), 10);

    Emotions->ChangeEmotion(EmotionType::Angry, 100.0f, 0.05f, 0.0f);
    // Gives the new emotion time to take over before the count and the pause are noted; a drop may
    // still be released in these frames.
    Frames(10);
    int shed = Falling();
    float pause = Find<TearsModule>("Face")->TearTimer();
    // Ends 322 frames, about 5.4 s, after the crying began, so even the first drop is short of its
    // 7.5 s and the count can change only by a new release.
    Frames(2 * 60);
    EXPECT_EQ(Falling(), shed) << "no new drops while not crying, and none dissolved yet";
    EXPECT_FLOAT_EQ(Find<TearsModule>("Face")->TearTimer(), pause) << "the pause left is kept";

    // No drop is released after frame 202, and this ends at frame 682. The last one has then had 8
    // s, more than the 7.5 s it needs.
    Frames(6 * 60);
    EXPECT_EQ(Falling(), 0) << "every drop dissolves about 7.5 s after its release";
}

// Drops pass through one another: every drop from the one tear point comes to rest on the floor right
// beneath it, where the drops before it lie, none pushed aside by them.
TEST_F(TearsModuleTest, DropsFromOneTearPointAllLieBeneathIt)
{
    // The floor is centred at y = -0.5 and 1 m thick, so its top lies at y = 0 and a drop's y is
    // its height above the floor.
    Load(10, 0.2f, 0.3f,
         R"(, {"id": 20, "name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [10, 1, 10]},
               "components": [{"type": "BoxCollider"}]})");
    Emotions->ChangeEmotion(EmotionType::Sad, 100.0f, 0.05f, 0.0f);
    // A fall of 2 m takes about 0.64 s under Earth's gravity. With pauses of at most 0.3 s, some
    // seven drops are released early enough to have landed after 3 s; the test asks for five.
    Frames(3 * 60);
    int resting = 0;
    for (Tear* tear : Drops())
        if (tear->GetGameObject().ActiveSelf() && tear->Rigidbody()->GetVelocity().y > -0.5f)
        {
            ++resting;
            const Engine::Vector3 at = tear->GetTransform().GetPosition();
            EXPECT_LT(at.y, 0.012f) << "a drop's height above the floor is its size";
            // |x| + |z| is never less than the horizontal distance, so this bound is slightly
            // stricter than a circle of the same radius.
            EXPECT_LT(std::abs(at.x) + std::abs(at.z), 0.005f)
                << "within its own size of the spot beneath the tear point";
        }
    EXPECT_GE(resting, 5);
}

// A drop that lands on a sloping street stays upright where it fell and falls asleep, rather than
// rolling downhill until it dissolves.
TEST_F(TearsModuleTest, DropsOnASlopeStayUprightWhereTheyLandAndFallAsleep)
{
    Load(10, 0.2f, 0.3f,
         R"(, {"id": 20, "name": "Slope", "transform": {"position": [0, -0.5, 0], "rotation": [0, 0, 4],
               "scale": [10, 1, 10]}, "components": [{"type": "BoxCollider"}]})");
    Emotions->ChangeEmotion(EmotionType::Sad, 100.0f, 0.05f, 0.0f);
    // Cries for about 0.7 s only, then waits 4 s: long enough for the drops to land and fall
    // asleep, yet well short of the 7.5 s after which they dissolve.
    Frames(40);
    Emotions->ChangeEmotion(EmotionType::Angry, 100.0f, 0.05f, 0.0f);
    Frames(4 * 60);
    int lying = 0;
    for (Tear* tear : Drops())
        if (tear->GetGameObject().ActiveSelf())
        {
            ++lying;
            EXPECT_TRUE(tear->Rigidbody()->IsSleeping());
            const Engine::Vector3 at = tear->GetTransform().GetPosition();
            EXPECT_LT(std::abs(at.x) + std::abs(at.z), 0.02f) << "beneath the tear point";
            const Engine::Vector3 up = tear->GetTransform().GetRotation() * Engine::Vector3(0.0f, 1.0f, 0.0f);
            // The y of the rotated up vector is the cosine of the tilt. A drop lying flat on the 4
            // degree slope would give about 0.9976 and fail; 0.9999 allows less than one degree.
            EXPECT_GT(up.y, 0.9999f) << "upright";
        }
    EXPECT_GE(lying, 1);
}

TEST_F(TearsModuleTest, AReusedDropStartsAFreshFallInsteadOfDissolvingAtOnce)
{
    // One drop and a fixed pause of 1 s, so the second release has to reuse the same object.
    Load(1, 1.0f, 1.0f);
    Tear* tear = Drops().at(0);
    tear->SetDissolveDelay(0.5f);
    tear->SetDissolveDuration(0.25f);
    Emotions->ChangeEmotion(EmotionType::Sad, 100.0f, 0.05f, 0.0f);
    Frames(6);
    ASSERT_TRUE(tear->GetGameObject().ActiveSelf());
    // Now 60 frames, or 1 s, have passed. The drop was out within the first 0.1 s and gone 0.75 s
    // later, and its next release is not due until a full second after the first.
    Frames(54);
    EXPECT_FALSE(tear->GetGameObject().ActiveSelf()) << "dissolved 0.75 s after its release";
    Frames(12);
    ASSERT_TRUE(tear->GetGameObject().ActiveSelf()) << "released again a second after the first time";
    EXPECT_FALSE(tear->IsDissolving()) << "a drop just released falls before it dissolves";
}

TEST_F(TearsModuleTest, ADropDissolvesOnceAndPrepareStopsADissolve)
{
    Load(1);
    Tear* tear = Drops().at(0);
    // At 0.5 s for a full dissolve, each 0.1 s frame adds 0.1 / 0.5 = 0.2 to the dissolve amount.
    tear->SetDissolveDuration(0.5f);

    // Switched on without Prepare: its dissolve time is 0, so it dissolves at once.
    tear->GetGameObject().SetActive(true);
    Frame(0.1f);
    ASSERT_TRUE(tear->IsDissolving());
    Frames(2, 0.1f);
    float midway = DissolveOf(*tear);
    EXPECT_GT(midway, 0.1f);
    // A call during a dissolve is ignored: the running one goes on at its old pace, which the step
    // of 0.2 below shows.
    tear->Dissolve(10.0f);
    Frame(0.1f);
    EXPECT_NEAR(DissolveOf(*tear) - midway, 0.2f, 1e-4f) << "a second dissolve changes nothing";
    Frames(3, 0.1f);
    EXPECT_FALSE(tear->GetGameObject().ActiveSelf()) << "gone after its dissolve";
    // The amount is back at 0 once the drop is switched off, so its next use starts with a whole
    // drop.
    EXPECT_FLOAT_EQ(DissolveOf(*tear), 0.0f);

    tear->GetGameObject().SetActive(true);
    Frames(3, 0.1f);
    ASSERT_TRUE(tear->IsDissolving());
    // Prepare both stops the running dissolve and sets a new delay. Switching the drop on does
    // neither, as the dissolve that has just begun shows.
    tear->Prepare();
    EXPECT_FALSE(tear->IsDissolving());
    EXPECT_FLOAT_EQ(DissolveOf(*tear), 0.0f);
    // One second is twice the dissolve duration, so a dissolve that was still running would have
    // switched the drop off by now.
    Frames(10, 0.1f);
    EXPECT_TRUE(tear->GetGameObject().ActiveSelf()) << "falling again for its whole delay";
    EXPECT_FLOAT_EQ(DissolveOf(*tear), 0.0f);
}
