/*
 * Sends projectiles at hit receivers in a stepped physics scene and checks which contacts count as
 * hits and what each HitParams carries. Target builds a receiver whose OnHit appends to Hits,
 * Projectile builds the body that strikes it, and Steps advances time. The collision tests use a
 * solid box with a body, the trigger tests a box without a body that is turned into a trigger.
 * Tests that go through several cases clear Hits in between, because all receivers write to the
 * same list. The first test calls Hit directly and needs no contact.
 */
#include "support/RuntimeFixture.h"

#include "Sockets/HitReciever/HitReciever.h"
#include "Sockets/HitReciever/HitRecieverTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace
{

class HitRecieverTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    std::vector<HitParams> Hits;

    // Builds a box of 1 m, whose faces lie 0.5 m from its position. With a body it floats in place
    // until struck, as gravity is off. The scene owns the object; the caller only gets a
    // reference.
    template <typename T> T& Target(const Vector3& position, bool withBody)
    {
        GameObject& go = PersistentScene().CreateGameObject("Target");
        go.GetTransform().SetPosition(position);
        go.AddComponent<BoxCollider>()->SetSize(Vector3(1.0f));
        if (withBody)
        {
            auto* body = go.AddComponent<Rigidbody>();
            body->SetUseGravity(false);
        }
        T* reciever = go.AddComponent<T>();
        reciever->OnHit.Subscribe([this](HitParams hit) { Hits.push_back(hit); });
        return *reciever;
    }
    // Builds a sphere of radius 0.25 m. Gravity is off, so a dynamic projectile arrives at its
    // launch speed, which the threshold checks depend on.
    Rigidbody& Projectile(const char* tag, const Vector3& position, const Vector3& velocity, bool kinematic = false)
    {
        GameObject& go = PersistentScene().CreateGameObject("Projectile");
        go.SetTag(tag);
        go.GetTransform().SetPosition(position);
        go.AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* body = go.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(kinematic);
        body->SetVelocity(velocity);
        return *body;
    }
    void Steps(int count)
    {
        // Each frame lasts 0.02 s, so 40 steps cover 0.8 s and a body at 2 m/s travels 1.6 m.
        for (int i = 0; i < count; ++i)
            Frame(0.02f);
    }
};

// Reads back the serialised threshold and tag without scene files.
class TunedReciever : public HitReciever
{
public:
    // Call it before the first step after Target, so that no contact is judged by the default
    // values.
    void Tune(float trigger, std::string tag)
    {
        _impulseTrigger = trigger;
        _hitSourceTag = std::move(tag);
    }
};

} // namespace

TEST_F(HitRecieverTest, HitFillsTheThresholdAndRaisesListenersThenTheEvent)
{
    GameObject& go = PersistentScene().CreateGameObject("Reciever");
    auto* reciever = go.AddComponent<HitRecieverBase>();
    int events = 0;
    reciever->HitEvent.Subscribe([&] { ++events; });
    // The -1 stands where the threshold goes. Hit replaces it with the receiver's own value, which
    // listeners below see as 2.
    reciever->Hit(HitParams(&go, ImpactType::Gun, reciever, Vector3(1.0f), Vector3(0.0f, 0.0f, 5.0f), -1.0f, 10));
    EXPECT_EQ(events, 1) << "the event fires without code listeners";

    std::vector<std::string> order;
    reciever->OnHit.Subscribe(
        [&](HitParams hit)
        {
            order.push_back("first");
            EXPECT_FLOAT_EQ(hit.ImpulseTrigger, 2.0f);
            EXPECT_EQ(hit.ImpactType, ImpactType::Gun);
            EXPECT_EQ(hit.Damage, 10);
            hit.Damage = 0; // each listener has its own copy
        });
    reciever->OnHit.Subscribe(
        [&](HitParams hit)
        {
            order.push_back("second");
            EXPECT_EQ(hit.Damage, 10);
        });
    reciever->Hit(HitParams(&go, ImpactType::Gun, reciever, Vector3(1.0f), Vector3(0.0f, 0.0f, 5.0f), -1.0f, 10));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The counter runs across both calls to Hit, one event for each.
    EXPECT_EQ(events, 2);
}

TEST_F(HitRecieverTest, CollisionHitsAtTheThresholdAndNotBelow)
{
    struct Case
    {
        float speed;
        bool hits;
    };
    // The threshold is 2 and inclusive: 2.0 hits, 1.99 does not.
    for (Case c : {Case{2.0f, true}, Case{1.99f, false}, Case{6.0f, true}})
    {
        Hits.clear();
        HitReciever& reciever = Target<HitReciever>(Vector3(0.0f), true);
        // The sphere's leading edge starts at -1.25 and the target's face is at -0.5, a gap of
        // 0.75 m. At 2 m/s, or 0.04 m a step, contact comes after about 19 of the 40 steps.
        Rigidbody& projectile = Projectile("HitSource", Vector3(-1.5f, 0.0f, 0.0f), Vector3(c.speed, 0.0f, 0.0f));
        Steps(40);
        // This has to be an ASSERT, as front() on an empty list is undefined.
        ASSERT_EQ(Hits.size(), c.hits ? 1u : 0u) << c.speed;
        if (c.hits)
        {
            const HitParams& hit = Hits.front();
            EXPECT_EQ(hit.Invoker.Get(), &projectile.GetGameObject());
            EXPECT_EQ(hit.HitReciever.Get(), &reciever);
            EXPECT_EQ(hit.ImpactType, ImpactType::None);
            EXPECT_NEAR(hit.Impulse.x, c.speed, 1e-4f) << "the projectile's velocity relative to the target";
            EXPECT_NEAR(hit.Point.x, -0.5f, 0.1f);
            EXPECT_FLOAT_EQ(hit.ImpulseTrigger, 2.0f);
            EXPECT_EQ(hit.Damage, -1);
        }
        // Both objects must be gone before the next case puts a new pair in the same place; the
        // extra step lets the removal take effect.
        Object::Destroy(&reciever.GetGameObject());
        Object::Destroy(&projectile.GetGameObject());
        Steps(1);
    }
}

TEST_F(HitRecieverTest, CollisionTagFilterAndStaticPartners)
{
    Target<HitReciever>(Vector3(0.0f), true);
    // A speed of 5 is well above the threshold, so only the tag can be the reason for no hit.
    Projectile("Untagged", Vector3(-1.5f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f));
    Steps(20);
    EXPECT_TRUE(Hits.empty()) << "the default tag refuses untagged bodies";

    // The first pair is still in the scene and its receiver still writes to Hits, so this pair
    // stands 10 m away from it.
    auto& open = Target<TunedReciever>(Vector3(10.0f, 0.0f, 0.0f), true);
    open.Tune(2.0f, "");
    Projectile("Untagged", Vector3(8.5f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f));
    Steps(20);
    EXPECT_EQ(Hits.size(), 1u) << "an empty tag accepts every body";

    // A receiver body running into a static wall makes no hit.
    Hits.clear();
    GameObject& wall = PersistentScene().CreateGameObject("Wall");
    wall.SetTag("HitSource");
    wall.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    wall.AddComponent<BoxCollider>();
    auto& mover = Target<TunedReciever>(Vector3(0.0f, 0.0f, 8.0f), true);
    // With threshold 0 and no tag filter, neither can explain a missing hit; what remains is that
    // the wall has no body. In 20 steps at 5 m/s the mover could cover 2 m, the full distance
    // between the centres, so it does reach the wall.
    mover.Tune(0.0f, "");
    mover.GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 0.0f, 5.0f));
    Steps(20);
    EXPECT_TRUE(Hits.empty());
}

TEST_F(HitRecieverTest, TriggerTakesKinematicForwardAndDynamicVelocity)
{
    HitRecieverTrigger& zone = Target<HitRecieverTrigger>(Vector3(0.0f), false);
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);

    // Kinematic and slow: always a hit, along its forward axis.
    Rigidbody& stick = Projectile("HitSource", Vector3(-2.0f, 0.0f, 0.0f), Vector3(0.0f), true);
    // A turn of 90 degrees about y takes forward from +z to +x, the direction expected of the
    // impulse.
    stick.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    for (int i = 0; i < 20; ++i)
    {
        // Twenty moves of 0.1 m take the stick from x -2 to the centre of the zone. It stays
        // inside afterwards, and the single hit shows that only entering counts.
        stick.MovePosition(stick.GetPosition() + Vector3(0.1f, 0.0f, 0.0f));
        Steps(1);
    }
    ASSERT_EQ(Hits.size(), 1u);
    // The impulse is the unit forward vector, not the speed of movement. Its length of 1 is less
    // than the 1.5 that is refused from a dynamic body below, so the threshold does not hold back
    // kinematic bodies.
    EXPECT_NEAR(Distance(Hits[0].Impulse, Vector3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(Hits[0].Invoker.Get(), &stick.GetGameObject());
    EXPECT_NEAR(Hits[0].Point.y, 0.0f, 1e-4f);
    EXPECT_EQ(Hits[0].Damage, -1);

    // Dynamic: below the threshold nothing, above it the velocity.
    Hits.clear();
    Projectile("HitSource", Vector3(0.0f, 0.0f, -2.0f), Vector3(0.0f, 0.0f, 1.5f));
    // At 1.5 m/s the sphere moves 0.03 m a step and needs about 42 steps for the 1.25 m to the
    // zone, so 60 steps are enough for it to enter.
    Steps(60);
    EXPECT_TRUE(Hits.empty());
    Rigidbody& fast = Projectile("Untagged", Vector3(0.0f, -2.0f, 0.0f), Vector3(0.0f, 4.0f, 0.0f));
    // The tag is changed before the first step, so it is in place when the sphere enters.
    fast.GetGameObject().SetTag("HitSource");
    Steps(20);
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_NEAR(Hits[0].Impulse.y, 4.0f, 1e-4f);
}

TEST_F(HitRecieverTest, TriggerTagMayBeOnTheColliderObject)
{
    HitRecieverTrigger& zone = Target<HitRecieverTrigger>(Vector3(0.0f), false);
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject& body = PersistentScene().CreateGameObject("Body");
    body.GetTransform().SetPosition(Vector3(-2.0f, 0.0f, 0.0f));
    auto* rigidbody = body.AddComponent<Rigidbody>();
    rigidbody->SetUseGravity(false);
    GameObject& tip = PersistentScene().CreateGameObject("Tip", &body.GetTransform());
    // Only the child carries the tag, while the body that moves it is on the parent. The invoker
    // is then the tagged child, not the parent.
    tip.SetTag("HitSource");
    tip.AddComponent<SphereCollider>()->SetRadius(0.2f);
    rigidbody->SetVelocity(Vector3(5.0f, 0.0f, 0.0f));
    Steps(20);
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_EQ(Hits[0].Invoker.Get(), &tip);

    // A static collider entering (moved by hand) has no body and makes no hit.
    Hits.clear();
    GameObject& wall = PersistentScene().CreateGameObject("Wall");
    // The wall has the accepted tag, so the tag filter cannot be what keeps it from making a hit.
    wall.SetTag("HitSource");
    wall.GetTransform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    wall.AddComponent<BoxCollider>();
    wall.GetTransform().SetPosition(Vector3(0.0f));
    Steps(3);
    EXPECT_TRUE(Hits.empty());
}
