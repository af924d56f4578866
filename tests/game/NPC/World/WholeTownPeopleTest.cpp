#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;
using Velmora::Actors::ActorStatesBase;

namespace
{
// How far apart two body parts that meet at a joint may be drawn: a few centimetres, which a falling body's
// joints stretch by at the moment it lands.
constexpr float kMaxGap = 0.06f;

// The gap between two boxes: 0 when they touch or overlap.
float Gap(const Bounds& a, const Bounds& b)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float d = std::max({0.0f, a.Min()[i] - b.Max()[i], b.Min()[i] - a.Max()[i]});
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Every person of the town, in every form the bird meets: far and near, standing and walking, knocked out
// and up again. A body is drawn from one box per bone of its model; the boxes of bones that meet at a joint
// must touch, and the whole body must fit a person's size.
class WholeTownPeopleTest : public TestSupport::ActorSceneFixture
{
protected:
    Rigidbody* Bird = nullptr;
    std::vector<Velmora::Actors::Actor*> People;

    void SetUp() override
    {
        Engine::Random::Seed(11);
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        // The police spawner hides its snipers in its second frame; the people are those left in the street.
        Frames(3);
        Bird = Find<Rigidbody>("Bird");
        ASSERT_NE(Bird, nullptr);
        for (auto* actor : ActiveScene().FindObjectsOfType<Velmora::Actors::Actor>())
            if (actor->GetTransform().Find("Model") != nullptr)
                People.push_back(actor);
        ASSERT_GE(People.size(), 10u);
    }

    void PlaceBird(const Vector3& at)
    {
        Bird->SetPosition(at);
        Bird->SetVelocity(Vector3(0.0f));
    }

    static bool IsSegment(const MeshRenderer& part) { return part.GetGameObject().GetName().ends_with("_mesh"); }

    // The body-part boxes of one actor's model: each with the box of the nearest part above it.
    static std::string Broken(Velmora::Actors::Actor& actor)
    {
        std::ostringstream out;
        Transform* model = actor.GetTransform().Find("Model");
        Bounds whole;
        bool first = true;
        for (MeshRenderer* part : model->GetGameObject().GetComponentsInChildren<MeshRenderer>())
        {
            if (!part->IsEnabled() || !part->GetGameObject().ActiveInHierarchy())
                continue;
            const Bounds box = part->GetBounds();
            if (first)
                whole = box;
            else
                whole.Encapsulate(box);
            first = false;
            // Segments ("*_mesh") meet at joints; eyes, face and teeth sit on a segment and only count in the
            // body's span.
            if (!IsSegment(*part))
                continue;
            // The part hangs from its bone; the bone's parent bone carries the part it joins.
            Transform* bone = part->GetTransform().GetParent();
            Transform* above = bone != nullptr ? bone->GetParent() : nullptr;
            if (above == nullptr || above == model)
                continue;
            for (int i = 0; i < above->ChildCount(); ++i)
                if (auto* joined = above->GetChild(i)->GetGameObject().GetComponent<MeshRenderer>();
                    joined != nullptr && IsSegment(*joined))
                {
                    const float gap = Gap(box, joined->GetBounds());
                    if (gap > kMaxGap)
                        out << part->GetGameObject().GetName() << " is " << gap << " m from "
                            << joined->GetGameObject().GetName() << "; ";
                }
        }
        const Vector3 size = whole.Size();
        if (std::max({size.x, size.y, size.z}) > 2.3f)
            out << "the body spans " << size.x << " x " << size.y << " x " << size.z << " m; ";
        return out.str();
    }

    void ExpectWhole(const std::string& form)
    {
        for (auto* actor : People)
        {
            const std::string broken = Broken(*actor);
            EXPECT_TRUE(broken.empty()) << form << ": " << actor->GetGameObject().GetName() << ": " << broken;
        }
    }

    static bool IsNear(Velmora::Actors::Actor& actor)
    {
        auto* imposter = actor.GetGameObject().GetComponent<ImposterModule>();
        return imposter != nullptr && !imposter->IsImposter();
    }
};
} // namespace

TEST_F(WholeTownPeopleTest, EveryPersonStaysWholeFarNearKnockedOutAndUpAgain)
{
    // Far: the bird high above a corner of the town.
    PlaceBird({-75.0f, 40.0f, 75.0f});
    Frames(60);
    ExpectWhole("far");

    std::vector<Velmora::Actors::StateMachineModule*> machines;
    for (auto* actor : People)
    {
        const std::string name = actor->GetGameObject().GetName();
        // Near: the bird lands beside the actor, which takes its near form while it stands or walks.
        PlaceBird(actor->GetTransform().GetPosition() + Vector3(2.0f, 0.1f, 0.0f));
        Frames(40);
        ASSERT_TRUE(IsNear(*actor)) << name;
        const std::string near = Broken(*actor);
        EXPECT_TRUE(near.empty()) << "near " << name << ": " << near;

        auto& machine = actor->GetModule<Velmora::Actors::StateMachineModule>();
        machine.ChangeState(ActorStatesBase::Knockout);
        ASSERT_TRUE(machine.IsState(ActorStatesBase::Knockout)) << name;
        machines.push_back(&machine);
        for (int i = 0; i < 90; ++i)
        {
            Frame();
            const std::string lying = Broken(*actor);
            ASSERT_TRUE(lying.empty()) << "knocked out " << name << " frame " << i << ": " << lying;
        }
    }
    // The bird leaves: those still down lie on, far, and stand up once no one watches.
    PlaceBird({-75.0f, 40.0f, 75.0f});
    auto anyDown = [&]
    {
        return std::any_of(machines.begin(), machines.end(),
                           [](auto* m) { return m->IsState(ActorStatesBase::Knockout); });
    };
    for (int i = 0; i < 60 * 25 && anyDown(); ++i)
    {
        Frame();
        if (i % 30 == 0)
            ExpectWhole("knocked out far");
    }
    // The stand-up waits for a still body and an unwatched home spot; whoever is up shows that form too.
    const int stoodUp = static_cast<int>(std::count_if(machines.begin(), machines.end(),
                                                       [](auto* m) { return !m->IsState(ActorStatesBase::Knockout); }));
    Frames(60 * 2);
    EXPECT_GT(stoodUp, static_cast<int>(People.size()) / 2);
    ExpectWhole("after");
}
