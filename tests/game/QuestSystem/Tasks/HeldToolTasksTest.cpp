/*
 * Runs the photo, paint, ride and bring tasks of the quest system without a player: the tests
 * raise the events or call the handlers that a held tool, a platform or an area would otherwise
 * trigger. A task gets its fields from JSON, either through MakeTask or, where it refers to other
 * objects, inside a small scene built by Spawn. Start must come next, since it initialises and
 * activates the task. After that a test checks two things, SubTaskCompletedCount for progress and
 * HintPoints for what is marked at that moment.
 */
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Police/Vehicles/VehicleLogic.h"
#include "QuestSystem/DoveTag.h"
#include "QuestSystem/Tasks/PickupDCSAgentLink.h"
#include "QuestSystem/Tasks/TaskBringObject.h"
#include "QuestSystem/Tasks/TaskMakePhotoByTag.h"
#include "QuestSystem/Tasks/TaskPaint.h"
#include "QuestSystem/Tasks/TaskRideCar.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/JsonArchive.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Stand-ins for the camera and the paint detectors, which live on a floor above the quests.
class HeldToolCamera final : public Engine::Behaviour, public IQuestPhotoCamera
{
public:
    Engine::Event<const Hits&>& PhotoHitsEvent() override { return OnPhoto; }
    Pickup* CameraPickup() const override { return Grip; }
    // The order of the list becomes the hit order, which matters when a photo holds several
    // targets. Slots behind the last given collider keep their value-initialised state, so a short
    // list looks like a photo with few hits.
    void Shoot(std::initializer_list<Engine::Collider*> colliders)
    {
        Hits hits{};
        size_t i = 0;
        for (Engine::Collider* c : colliders)
            hits[i++].collider = c;
        OnPhoto.Invoke(hits);
    }
    Engine::Event<const Hits&> OnPhoto;
    // Stays null until a test assigns it. The photo test does so before Start, because the task
    // marks the camera and listens for its grab from then on.
    Pickup* Grip = nullptr;
};
class HeldToolDetector final : public Engine::Behaviour, public IQuestPaintDetector
{
public:
    Engine::Event<>& PaintCompleteEvent() override { return OnComplete; }
    std::optional<QuestPaintableType> ActivePaintableType() const override { return Type; }
    Engine::Event<> OnComplete;
    // Banner by default, so a test has to change just the detectors that should be of another
    // kind.
    std::optional<QuestPaintableType> Type = QuestPaintableType::Banner;
};
// Scene JSON names this class by its type string, which needs the registration. The camera is
// added in code with AddComponent and so does without.
BIRDTOWN_REGISTER_COMPONENT(HeldToolDetector)

namespace
{
class HeldToolTasksTest : public TestSupport::RuntimeFixture
{
protected:
    // The ride task receives this hub through Construct, and the test then raises the platform
    // events on it.
    GameplayEventSystem Hub;

    template <typename T> T& Add(const std::string& name, Engine::GameObject* parent = nullptr)
    {
        Engine::GameObject& object = PersistentScene().CreateGameObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        return *object.AddComponent<T>();
    }

    // Goes through the component's own Serialize in read mode, so the keys are the serialized
    // field names, such as "_needToShootTags", and no setter is needed. The JSON is taken by value
    // because the archive works on it until the end of the call.
    void SetFields(Engine::Component& component, nlohmann::json fields)
    {
        Engine::SerializationContext context;
        context.Assets = &Runtime.Assets();
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, fields, context);
        component.Serialize(archive);
    }

    // The fields are in place when the task is returned but the task is not started, which leaves
    // room for a call such as Construct before Start.
    template <typename T> T& MakeTask(nlohmann::json fields)
    {
        T& task = Add<T>("Task");
        SetFields(task, std::move(fields));
        return task;
    }

    // Init has to come before the start.
    static void Start(QuestTask& task)
    {
        task.Init();
        task.ActionTaskStart(false);
    }

    // Compares transforms, not components, so any component of an object gives the same answer:
    // passing the brush's Pickup or its GripBase would find the same hint.
    static bool Marked(const QuestTask& task, const Engine::Component& c)
    {
        for (const HintPoint& hint : task.HintPoints)
            if (hint.Point.Get() == &c.GetTransform())
                return true;
        return false;
    }

    // Returns the root objects in the order of the "objects" list, and the tests index them by
    // that position and not by id: id 1 is objects[0]. Children do not get an entry of their own.
    std::vector<Engine::GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // The destructor body runs before the members are destroyed, so tasks that were given Hub are
    // gone while Hub still exists.
    ~HeldToolTasksTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(HeldToolTasksTest, APhotoOfATaggedObjectCountsOnceAndAnUntaggedOneDoesNot)
{
    auto& camera = Add<HeldToolCamera>("Camera");
    // The pickup sits on the camera's own object, so a hint on either of them satisfies
    // Marked(task, camera).
    camera.Grip = camera.GetGameObject().AddComponent<Pickup>();
    auto& first = Add<Engine::BoxCollider>("Pigeon");
    first.GetGameObject().AddComponent<DoveTag>();
    auto& second = Add<Engine::BoxCollider>("Pigeon 2");
    second.GetGameObject().AddComponent<DoveTag>();
    auto& wall = Add<Engine::BoxCollider>("Wall");
    Add<DoveTag>("Tagged without a collider");
    // Three subtasks are one more than the two photos that count below, so the task is still
    // running when the camera is put down.
    auto& task = MakeTask<TaskMakePhotoByTag>({{"SubTaskCount", 3}, {"_needToShootTags", {"DoveTag"}}});
    Start(task);
    EXPECT_TRUE(Marked(task, camera)) << "the camera is marked until it is picked up";
    EXPECT_EQ(task.HintPoints.size(), 1u);

    // Raised straight on the pickup, with no grip. The camera's marker gives way to those of the
    // two pigeons, hence two hints.
    camera.Grip->OnGrab.Invoke(nullptr, false);
    EXPECT_TRUE(task.IsShowingTargetHint());
    EXPECT_EQ(task.HintPoints.size(), 2u) << "a tagged object without a collider is no target";

    camera.Shoot({&wall});
    EXPECT_EQ(task.SubTaskCompletedCount, 0) << "nothing tagged in the photo";
    // The wall comes first but has no tag and is passed over. The second pigeon is the first
    // tagged hit, so it is the one that loses its marker, while the first pigeon keeps its own.
    camera.Shoot({&wall, &second, &first});
    EXPECT_EQ(task.SubTaskCompletedCount, 1) << "two targets in one photo count one";
    EXPECT_FALSE(Marked(task, second)) << "the first target in hit order loses its marker";
    EXPECT_TRUE(Marked(task, first));
    // The second pigeon has no marker by now and still counts, 1 to 2: markers and valid targets
    // are separate things.
    camera.Shoot({&second});
    EXPECT_EQ(task.SubTaskCompletedCount, 2) << "the photographed target stays a target";

    camera.Grip->OnUngrab.Invoke(nullptr, false);
    EXPECT_FALSE(task.IsShowingTargetHint());
    EXPECT_TRUE(Marked(task, camera));
}

TEST_F(HeldToolTasksTest, PaintCountsEachSurfaceOnceAndItsMarkerStaysGoneWhenAToolIsPickedUpLater)
{
    // The scene lists the first banner, and the search finds it again.
    auto objects = Spawn(R"({"objects": [
        {"id": 1, "name": "Banner", "components": [{"type": "HeldToolDetector"}]},
        {"id": 2, "name": "Banner 2", "components": [{"type": "HeldToolDetector"}]},
        {"id": 3, "name": "Graffiti", "components": [{"type": "HeldToolDetector"}]},
        {"id": 4, "name": "Brush", "components": [{"type": "Pickup"}, {"type": "GripBase"}]},
        {"id": 5, "name": "Task", "components": [{"type": "TaskPaint", "SubTaskCount": 3, "_paintableType": "Banner",
          "_showPainterHints": true, "_painters": [{"ref": 4, "component": "Pickup"}],
          "_detectors": [{"ref": 1, "component": "HeldToolDetector"}, {"ref": 1, "component": "HeldToolDetector"}]}]}]})");
    auto& banner = *objects[0]->GetComponent<HeldToolDetector>();
    auto& other = *objects[1]->GetComponent<HeldToolDetector>();
    auto& graffiti = *objects[2]->GetComponent<HeldToolDetector>();
    // Has to happen before Start, because the detectors are gathered there and the count checked
    // right after it must leave this one out.
    graffiti.Type = QuestPaintableType::Graffiti;
    auto& brush = *objects[3]->GetComponent<Pickup>();
    GripBase& brushGrip = *objects[3]->GetComponent<GripBase>();
    // The grab handlers are handed a grip, so the grip must be tied to its pickup for the task to
    // recognise the brush.
    brushGrip.SetPickup(&brush);
    auto& task = *objects[4]->GetComponent<TaskPaint>();
    Start(task);
    // The field names the first banner twice and the search adds both banners, so four finds
    // shrink to two detectors. The graffiti is of the wrong kind.
    EXPECT_EQ(task.DetectorCount(), 2u) << "the two banners, each once";
    EXPECT_TRUE(Marked(task, brush));
    EXPECT_EQ(task.HintPoints.size(), 1u);

    // Completed while no tool is held. A detector kept twice would be heard twice and bring the
    // count to 2 here.
    banner.OnComplete.Invoke();
    EXPECT_EQ(task.SubTaskCompletedCount, 1) << "named twice, counted once";
    // Taking the brush builds the surface markers now, after the first banner was finished, so the
    // list has to leave out surfaces already painted.
    task.OnGrab(&brushGrip, HandType::Right);
    EXPECT_TRUE(task.IsShowingPaintableHint());
    EXPECT_FALSE(Marked(task, banner)) << "a surface painted before the tool was taken stays unmarked";
    EXPECT_TRUE(Marked(task, other));
    // The second banner makes 2 of 3. The task is still open, so the graffiti event that follows
    // would be counted if its kind were ignored.
    other.OnComplete.Invoke();
    EXPECT_FALSE(Marked(task, other));
    EXPECT_EQ(task.SubTaskCompletedCount, 2);
    graffiti.OnComplete.Invoke();
    EXPECT_EQ(task.SubTaskCompletedCount, 2) << "another kind of surface";
    task.OnUngrab(&brushGrip, HandType::Right);
    EXPECT_TRUE(Marked(task, brush));
}

TEST_F(HeldToolTasksTest, RidingCountsFullSecondsKeepsPartsForTheNextRideAndIgnoresOtherPlatforms)
{
    // Kept inactive: only the pairing of body and car matters here, not the car's drive.
    Engine::GameObject& car = PersistentScene().CreateGameObject("Car");
    car.SetActive(false);
    auto* carBody = car.AddComponent<Engine::Rigidbody>();
    car.AddComponent<VehicleLogic>();
    // The lift has a Rigidbody like the car but no VehicleLogic, which is what must keep it from
    // starting a ride.
    auto* lift = Add<Engine::Rigidbody>("Lift").GetGameObject().GetComponent<Engine::Rigidbody>();
    auto& task = MakeTask<TaskRideCar>({{"SubTaskCount", 10}});
    // Comes before Start so that the task has its hub when it begins to listen.
    task.Construct(nullptr, Hub, nullptr);
    Start(task);

    // Quarter-second frames add up exactly.
    auto ride = [&task](float seconds)
    {
        // Adding 0.5 rounds to the nearest whole frame: 5.5 s gives 22.5, cut to 22 frames of 0.25
        // s, which is 5.5 s again.
        for (int frame = 0; frame < static_cast<int>(seconds * 4.0f + 0.5f); ++frame)
            task.Tick(0.25f);
    };
    Hub.InvokeOnMovingPlatformEntered(lift);
    EXPECT_FALSE(task.IsRiding()) << "a lift is no car";
    Hub.InvokeOnMovingPlatformEntered(carBody);
    ASSERT_TRUE(task.IsRiding());
    // Five full seconds are counted and half a second is left over for the next ride.
    ride(5.5f);
    EXPECT_EQ(task.SubTaskCompletedCount, 5) << "5.5 s on a car";
    // The exit event carries the body that was left, and the ride ends just for the car's own
    // body.
    Hub.InvokeOnMovingPlatformExit(lift);
    EXPECT_TRUE(task.IsRiding()) << "leaving another platform keeps the timer";
    Hub.InvokeOnMovingPlatformExit(carBody);
    EXPECT_FALSE(task.IsRiding());
    ride(1.0f);
    EXPECT_EQ(task.SubTaskCompletedCount, 5) << "no count off the car";
    Hub.InvokeOnMovingPlatformEntered(carBody);
    // Two frames add 0.5 s to the 0.5 s kept from before, which makes exactly 1.0 and so one more
    // count. The second spent off the car in between added nothing.
    ride(0.5f);
    EXPECT_EQ(task.SubTaskCompletedCount, 6) << "the half second of the first ride counts with this one";
    // One Tick gives at most one count however long it is: 2.5 s takes the count from 6 to 7, not
    // to 8.
    task.Tick(2.5f);
    EXPECT_EQ(task.SubTaskCompletedCount, 7) << "a long frame counts one";
    // The car was not left at this point, so stopping the task has to end the ride without an exit
    // event.
    task.DeactivateTask();
    EXPECT_FALSE(task.IsRiding());
}

TEST_F(HeldToolTasksTest, ABroughtCrateCountsOnceLetsGoOfThePawAndHopsToItsPointAndShrinksAway)
{
    auto objects = Spawn(R"({"objects": [
        {"id": 1, "name": "Crate", "transform": {"position": [0, 0, 0]}, "components": [
          {"type": "Pickup"}, {"type": "GripBase"}, {"type": "DistanceCheckAgent", "agentType": "QuestObject"},
          {"type": "PickupDCSAgentLink", "Pickups": [{"ref": 1, "component": "Pickup"}],
           "DistanceCheckAgent": {"ref": 1, "component": "DistanceCheckAgent"}}]},
        {"id": 2, "name": "Other crate", "components": [
          {"type": "Pickup"}, {"type": "DistanceCheckAgent", "agentType": "QuestObject"},
          {"type": "PickupDCSAgentLink", "Pickups": [{"ref": 2, "component": "Pickup"}],
           "DistanceCheckAgent": {"ref": 2, "component": "DistanceCheckAgent"}}]},
        {"id": 3, "name": "Yard", "transform": {"position": [5, 0, 0]}, "components": [
          {"type": "DistanceCheckArea", "AreaZoneType": "TaskTarget"}]},
        {"id": 4, "name": "Drop point", "transform": {"position": [6, 0, 2]}},
        {"id": 5, "name": "Task", "components": [{"type": "TaskBringObject", "SubTaskCount": 2,
          "_areaTypes": ["TaskTarget"], "_agentTypes": ["QuestObject"], "_destinationPoint": {"ref": 4}}]}]})");
    auto& crate = *objects[0]->GetComponent<Pickup>();
    auto& grip = *objects[0]->GetComponent<GripBase>();
    // Done by hand so that OnGrab, which gets the grip, can lead to the crate.
    grip.SetPickup(&crate);
    auto& agent = *objects[0]->GetComponent<DistanceCheckAgent>();
    auto& yard = *objects[2]->GetComponent<DistanceCheckArea>();
    auto& task = *objects[4]->GetComponent<TaskBringObject>();
    Start(task);
    EXPECT_EQ(task.HintPoints.size(), 2u) << "both crates are marked";

    task.OnGrab(&grip, HandType::Right);
    EXPECT_TRUE(task.IsShowingAreaHint());
    EXPECT_TRUE(Marked(task, yard));
    // The call itself reports the arrival. The crate still stands at the origin, 5 units from the
    // yard, so no distance is involved.
    task.CheckInArea(agent, yard);
    EXPECT_EQ(task.SubTaskCompletedCount, 1);
    // The same crate reported again. If it counted, the task would reach 2 of 2 with the other
    // crate never brought.
    task.CheckInArea(agent, yard);
    EXPECT_EQ(task.SubTaskCompletedCount, 1) << "a group counts once";
    EXPECT_FALSE(crate.IsGrabbable());
    EXPECT_EQ(task.HintPoints.size(), 1u) << "only the other crate is still to bring";
    // Puts the object hints back first, so an area hint seen after the next grab could come from
    // that grab alone.
    task.ShowObjectHint();
    task.OnGrab(&grip, HandType::Right);
    EXPECT_FALSE(task.IsShowingAreaHint()) << "the brought crate is no target any more";

    // After 20 frames the crate must have left x = 0 on its way to x = 6, which rules out a task
    // that does nothing until the end.
    Frames(20);
    const Engine::Vector3 midway = crate.GetTransform().GetPosition();
    EXPECT_GT(midway.x, 0.5f) << "on its way to the drop point";
    Frames(40);
    // The drop point (6, 0, 2) differs from the yard's position (5, 0, 0), so this also shows that
    // the crate goes to the point and not to the area's centre.
    EXPECT_LT(glm::distance(crate.GetTransform().GetPosition(), Engine::Vector3(6.0f, 0.0f, 2.0f)), 1e-3f);
    EXPECT_FALSE(crate.GetGameObject().ActiveSelf()) << "shrunk away";
}
