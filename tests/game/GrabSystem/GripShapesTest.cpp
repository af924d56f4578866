#include "support/RuntimeFixture.h"

#include "GrabSystem/Grips/GripColliders.h"
#include "GrabSystem/Grips/GripLinear.h"
#include "GrabSystem/Managers/HandsGrabber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/JsonArchive.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// A bar grip from x = -1 to x = 1 at height 1, a bin of a 1 m body and a lid over it with a handle for flight,
// and a paw (the attach point) placed by each test, with real colliders.
class GripShapesTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    GripLinear* Bar = nullptr;
    Transform* BarFrom = nullptr;
    Transform* BarTo = nullptr;
    GripColliders* Bin = nullptr;
    HandsGrabber* Grabber = nullptr;
    Transform* Paw = nullptr;

    GripShapesTest()
    {
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Bar", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "GripLinear", "Weight": 4, "_grabPointRightFrom": {"ref": 2}, "_grabPointRightTo": {"ref": 3}}],
             "children": [
              {"id": 2, "name": "From", "transform": {"position": [-1, 0, 0], "rotation": [0, 90, 0]}},
              {"id": 3, "name": "To", "transform": {"position": [1, 0, 0], "rotation": [0, 0, 30]}}]},
            {"id": 10, "name": "Bin", "transform": {"position": [0, 0, 5]}, "components": [
              {"type": "BoxCollider", "size": [1, 1, 1]},
              {"type": "GripColliders", "_fixedGripInFly": true, "Weight": 2, "_grabPointRight": {"ref": 12}}],
             "children": [
              {"name": "Lid", "transform": {"position": [0, 0.75, 0]}, "components": [{"type": "BoxCollider", "size": [1, 0.5, 1]}]},
              {"id": 12, "name": "Handle", "transform": {"position": [0, 1.2, 0.3], "rotation": [0, 0, 90]}}]},
            {"name": "Bird", "components": [{"type": "HandsGrabber"}]},
            {"name": "Paw"}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Bar = roots[0]->GetComponent<GripLinear>();
        BarFrom = roots[0]->GetTransform().Find("From");
        BarTo = roots[0]->GetTransform().Find("To");
        Bin = roots[1]->GetComponent<GripColliders>();
        Grabber = roots[2]->GetComponent<HandsGrabber>();
        Bin->Construct(Grabber);
        Paw = &roots[3]->GetTransform();
        Frame();
    }
    ~GripShapesTest() override { PersistentScene().DestroyAll(); }

    // Sets serialised fields as scene data would.
    void Set(Behaviour& component, nlohmann::json fields)
    {
        SerializationContext context;
        context.Assets = &Runtime.Assets();
        JsonArchive archive(Archive::Mode::Read, fields, context);
        component.Serialize(archive);
    }
    Vector3 RightPoint(const GripBase& grip, Quaternion* rotation = nullptr) const
    {
        Vector3 position;
        Quaternion turned;
        grip.GetGrabPointRight(position, turned, *Paw);
        if (rotation != nullptr)
            *rotation = turned;
        return position;
    }
};
} // namespace

TEST_F(GripShapesTest, ALinearGripHoldsItsSegmentWhereThePawComesNearestClampedToItsEnds)
{
    struct Case
    {
        Vector3 Paw, Expected;
    };
    const Case cases[] = {
        {{0.3f, 2.0f, 0.0f}, {0.3f, 1.0f, 0.0f}},    // above the bar: straight below
        {{5.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}},    // beyond the To end: at To
        {{-3.0f, 0.0f, -2.0f}, {-1.0f, 1.0f, 0.0f}}, // before the From end: at From
    };
    for (const Case& c : cases)
    {
        Paw->SetPosition(c.Paw);
        EXPECT_LT(Distance(RightPoint(*Bar), c.Expected), 1e-5f) << c.Paw.x;
    }
    // The distance is the plain one: Weight does not divide it.
    Paw->SetPosition({0.3f, 2.0f, 0.0f});
    EXPECT_NEAR(Bar->GetDistanceSquaredRight(*Paw), 1.0f, 1e-5f);

    // A segment of no length is held at its From end.
    BarTo->SetPosition(BarFrom->GetPosition());
    Paw->SetPosition({4.0f, 3.0f, 0.0f});
    EXPECT_LT(Distance(RightPoint(*Bar), BarFrom->GetPosition()), 1e-5f);
}

TEST_F(GripShapesTest, ALinearGripTurnsThePawAsItsFromEndOrByThePawsHeadingFlippedWhenUpsideDown)
{
    Paw->SetPositionAndRotation({0.0f, 2.0f, 0.0f}, Euler(0.0f, 45.0f, 180.0f)); // upside down, turned 45 degrees
    Quaternion rotation;
    RightPoint(*Bar, &rotation);
    EXPECT_LT(Angle(rotation, BarFrom->GetRotation()), 0.01f) << "fixed: the From end's turn";

    Set(*Bar, {{"_fixedRotation", false}});
    RightPoint(*Bar, &rotation);
    EXPECT_LT(Distance(rotation * Vectors::Up, -BarFrom->Up()), 1e-4f) << "an upside-down paw holds it upside down";
    Vector3 heading = Paw->Forward();
    heading.y = 0.0f;
    EXPECT_LT(Distance(rotation * Vectors::Forward, Normalize(heading)), 1e-4f) << "keeping its own heading";

    Set(*Bar, {{"_allowUpsideDownGrab", false}});
    RightPoint(*Bar, &rotation);
    EXPECT_LT(Distance(rotation * Vectors::Up, BarFrom->Up()), 1e-4f);

    // Held at a grab scale, the pickup sits by the To end's local pose at that scale, so the end meets the paw.
    Bar->GetTransform().SetLocalScale(Vector3(0.5f));
    Vector3 local;
    Bar->GetGrabLocalPointRight(local, rotation, *Paw);
    EXPECT_EQ(local, BarTo->GetLocalPosition() * 0.5f);
    EXPECT_LT(Angle(rotation, BarTo->GetLocalRotation()), 0.01f);
}

TEST_F(GripShapesTest, AGripOverCollidersHoldsTheFirstSurfaceItsSideRayMeetsOrTheNearestOneWhenItMisses)
{
    // The side ray from one unit to the paw's left runs into the body's left face; the grab is 2.5 cm before it.
    Paw->SetPositionAndRotation({-1.2f, 0.0f, 5.0f}, Euler(0.0f, 30.0f, 0.0f));
    Quaternion rotation;
    // The ray runs along the paw's turned side axis and meets the face a little off the paw's line.
    const Vector3 side = Paw->Right();
    const Vector3 start = Paw->GetPosition() - side;
    const Vector3 hit = start + side * ((-0.5f - start.x) / side.x);
    EXPECT_LT(Distance(RightPoint(*Bin, &rotation), hit - side * 0.025f), 1e-4f);
    EXPECT_LT(Angle(rotation, Paw->GetRotation()), 0.01f) << "without the normal turn, the paw's own";

    Set(*Bin, {{"_rotateHandByNormal", true}});
    RightPoint(*Bin, &rotation);
    EXPECT_LT(Angle(rotation, Quaternions::Identity), 0.01f) << "turned square to the face";

    // Above the lid the side ray meets nothing: the surface point nearest the ray's start, at the paw's own turn.
    Paw->SetPositionAndRotation({0.2f, 4.0f, 5.0f}, Quaternions::Identity);
    EXPECT_LT(Distance(RightPoint(*Bin, &rotation), Vector3(-0.5f, 1.0f, 5.0f)), 1e-4f);
    EXPECT_LT(Angle(rotation, Paw->GetRotation()), 0.01f);
    EXPECT_NEAR(Bin->GetDistanceSquaredRight(*Paw), 9.0f / 2.0f, 1e-3f) << "divided by Weight";
    Vector3 closest;
    EXPECT_TRUE(Bin->GetClosestPointOnCollider(Paw->GetPosition(), closest));
    EXPECT_LT(Distance(closest, Vector3(0.2f, 1.0f, 5.0f)), 1e-4f);
}

TEST_F(GripShapesTest, AGripOverCollidersIsHeldByItsHandleInFlightOnlyWhileTheGrabberFlies)
{
    Transform* handle = Bin->GetTransform().Find("Handle");
    Paw->SetPosition({-2.0f, 0.0f, 5.0f});
    EXPECT_LT(Distance(RightPoint(*Bin), Vector3(-0.525f, 0.0f, 5.0f)), 1e-4f) << "on the ground, the surface";

    Grabber->ToggleFlightMode(true);
    Quaternion rotation;
    EXPECT_LT(Distance(RightPoint(*Bin, &rotation), handle->GetPosition()), 1e-5f);
    EXPECT_LT(Angle(rotation, handle->GetRotation()), 0.01f);
    EXPECT_NEAR(Bin->GetDistanceSquaredRight(*Paw), SqrMagnitude(Paw->GetPosition() - handle->GetPosition()) / 2.0f,
                1e-4f);

    Grabber->ToggleFlightMode(false);
    EXPECT_LT(Distance(RightPoint(*Bin), Vector3(-0.525f, 0.0f, 5.0f)), 1e-4f);
    // Placed in the paw by the handle's local pose either way, at the bin's scale.
    Bin->GetTransform().SetLocalScale(Vector3(0.7f));
    Vector3 local;
    Bin->GetGrabLocalPointRight(local, rotation, *Paw);
    EXPECT_LT(Distance(local, handle->GetLocalPosition() * 0.7f), 1e-6f);
}
