#include "engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::ContactRecorder;

namespace
{
// A person's kinematic root with a trigger sensor around two kinematic bones, and a stranger's
// body inside the sensor too, as the town's people stand.
class IgnoredPairTest : public PhysicsTest::PhysicsFixture
{
protected:
    SphereCollider* SensorCollider = nullptr;
    ContactRecorder* SensorLog = nullptr;
    BoxCollider* Bones[2] = {nullptr, nullptr};
    BoxCollider* Stranger = nullptr;

    void SetUp() override
    {
        SensorCollider = &Sphere("Sensor", Vector3(0.0f), 1.5f);
        SensorCollider->SetIsTrigger(true);
        Body(*SensorCollider, 70.0f, false).SetIsKinematic(true);
        SensorLog = SensorCollider->GetGameObject().AddComponent<ContactRecorder>();
        for (int i = 0; i < 2; ++i)
        {
            Bones[i] =
                &Box("Bone" + std::to_string(i), Vector3(0.0f, 0.4f * static_cast<float>(i), 0.0f), Vector3(0.2f));
            Body(*Bones[i], 5.0f, false).SetIsKinematic(true);
        }
        Stranger = &Box("Stranger", Vector3(0.8f, 0.0f, 0.0f), Vector3(0.3f));
        Body(*Stranger, 5.0f, false).SetIsKinematic(true);
    }

    int Since(size_t from, const std::string& event) const
    {
        int n = 0;
        for (size_t i = from; i < SensorLog->Events.size(); ++i)
            n += SensorLog->Events[i] == event ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(IgnoredPairTest, SensorHearsNoneOfTheBonesItIgnoresAndEveryoneElse)
{
    Steps(2);
    EXPECT_EQ(SensorLog->Count("trigger-enter"), 3);

    for (BoxCollider* bone : Bones)
        Physics::IgnoreCollision(*SensorCollider, *bone);
    size_t mark = SensorLog->Events.size();
    Steps(1);
    EXPECT_EQ(Since(mark, "trigger-exit:Bone0"), 1);
    EXPECT_EQ(Since(mark, "trigger-exit:Bone1"), 1);
    EXPECT_EQ(Since(mark, "trigger-stay:Stranger"), 1);

    // The bones keep moving inside the sensor, as an animated body does: no event comes back.
    mark = SensorLog->Events.size();
    for (int step = 0; step < 10; ++step)
    {
        for (BoxCollider* bone : Bones)
            bone->GetTransform().SetPosition(bone->GetTransform().GetPosition() + Vector3(0.03f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_EQ(Since(mark, "trigger-stay:Stranger"), 10);
    EXPECT_EQ(SensorLog->Events.size() - mark, 10u);

    // Saying the same ignore again changes nothing; lifting it while nothing moves is heard at once.
    Physics::IgnoreCollision(*SensorCollider, *Bones[0]);
    Physics::IgnoreCollision(*SensorCollider, *Bones[1], false);
    mark = SensorLog->Events.size();
    Steps(1);
    EXPECT_EQ(Since(mark, "trigger-enter:Bone1"), 1);
    EXPECT_EQ(Since(mark, "trigger-enter:Bone0"), 0);
}

TEST_F(IgnoredPairTest, BodyOfManyCollidersIsHeardForEachOneNotIgnored)
{
    // Both bones' boxes on one body, under a root of its own.
    Rigidbody& torso = Body(Box("Torso", Vector3(0.0f, -0.4f, 0.0f), Vector3(0.2f)), 10.0f, false);
    torso.SetIsKinematic(true);
    BoxCollider& torsoBox = *torso.GetGameObject().GetComponent<BoxCollider>();
    BoxCollider& chest = Box("Chest", Vector3(0.0f, -0.7f, 0.0f), Vector3(0.2f));
    chest.GetTransform().SetParent(&torso.GetTransform(), true);
    Steps(1);
    ASSERT_EQ(SensorLog->Count("trigger-enter:Chest"), 1);

    Physics::IgnoreCollision(*SensorCollider, torsoBox);
    size_t mark = SensorLog->Events.size();
    Steps(1);
    EXPECT_EQ(Since(mark, "trigger-exit:Torso"), 1);
    EXPECT_EQ(Since(mark, "trigger-stay:Chest"), 1);

    Physics::IgnoreCollision(*SensorCollider, chest);
    mark = SensorLog->Events.size();
    Steps(1);
    EXPECT_EQ(Since(mark, "trigger-exit:Chest"), 1);

    // A collider the body takes on later is not ignored: the sensor hears it.
    BoxCollider& belly = Box("Belly", Vector3(0.0f, -1.0f, 0.0f), Vector3(0.2f));
    belly.GetTransform().SetParent(&torso.GetTransform(), true);
    mark = SensorLog->Events.size();
    Steps(1);
    EXPECT_EQ(Since(mark, "trigger-enter:Belly"), 1);
    EXPECT_EQ(Since(mark, "trigger-enter:Chest"), 0);
    EXPECT_EQ(Since(mark, "trigger-enter:Torso"), 0);
}
