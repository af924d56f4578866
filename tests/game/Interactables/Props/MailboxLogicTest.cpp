/*
 * Drops letters into two mailboxes that share one letter kind and one zone kind, and checks that
 * each box counts only what enters its own area. SetUp builds both boxes and letters from JSON,
 * injects the distance check system and keeps pointers to the pairs. Post moves a letter into an
 * area and lets a few frames pass, so that the check can notice it. The box then takes the letter
 * out of play and slides it inside over the following frames.
 */
#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "GrabSystem/Pickup.h"
#include "Interactables/Props/MailboxLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;
using nlohmann::json;

namespace
{

// Two mailboxes three metres apart, each with its own mail area of the one mail kind, and a letter for each.
class MailboxLogicTest : public TestSupport::DistanceCheckFixture
{
protected:
    // These two numbers must agree on both sides: the letter's agent and the box's _letterType use
    // this one, the mail area and the box's _mailZoneType the one below.
    static constexpr int LetterKind = 4;
    static constexpr int MailZone = 15;
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::DiContainer Container{Runtime};
    MailboxLogic* Boxes[2] = {};
    Pickup* Letters[2] = {};

    void SetUp() override
    {
        DistanceCheckFixture::SetUp();
        // Bound before anything is injected, and after the base SetUp, since System is
        // dereferenced here.
        Container.Bind<DistanceCheckSystem>().FromInstance(*System);
        json objects = json::array();
        for (int i = 0; i < 2; ++i)
        {
            // Leaves room for a whole group of ids. Box 10 has children 11 to 13 and letter 20;
            // box 30 has children 31 to 33 and letter 40, so no reference crosses over.
            const int id = 10 + 20 * i;
            objects.push_back(
                {{"id", id},
                 {"name", "Mailbox"},
                 {"transform", {{"position", {3.0 * i, 0, 0}}}},
                 {"components",
                  {{{"type", "MailboxLogic"},
                    {"_startTransform", {{"ref", id + 2}, {"component", "Transform"}}},
                    {"_endTransform", {{"ref", id + 3}, {"component", "Transform"}}},
                    {"_letterType", LetterKind},
                    {"_mailZoneType", MailZone}}}},
                 {"children",
                  {{{"id", id + 1},
                    {"name", "MailArea"},
                    {"transform", {{"position", {0, 1, 0}}, {"scale", {1, 1, 1}}}},
                    {"components",
                     {{{"type", "DistanceCheckArea"}, {"AreaFormType", "Sphere"}, {"AreaZoneType", MailZone}}}}},
                   {{"id", id + 2}, {"name", "Slot"}, {"transform", {{"position", {0, 1, 0.2}}}}},
                   {{"id", id + 3}, {"name", "Inside"}, {"transform", {{"position", {0, 0.5, 0}}}}}}}});
            // The letter starts five metres from its box, outside the area, and without gravity it
            // stays there until Post moves it.
            objects.push_back({{"id", id + 10},
                               {"name", "Letter"},
                               {"transform", {{"position", {3.0 * i, 1, -5}}}},
                               {"components",
                                {{{"type", "Rigidbody"}, {"useGravity", false}},
                                 {{"type", "BoxCollider"}, {"size", {0.2, 0.02, 0.1}}},
                                 {{"type", "Pickup"}, {"IsAttractable", true}},
                                 {{"type", "DistanceCheckAgent"}, {"agentType", LetterKind}}}}});
        }
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", objects}}, "mail.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        // Injection falls between creating the objects and closing the batch, so EndBatch receives
        // roots whose dependencies are already set.
        for (Engine::GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        for (int i = 0; i < 2; ++i)
        {
            // Boxes and letters alternate in the JSON, so box i is root 2 * i and its letter root
            // 2 * i + 1.
            Boxes[i] = roots[static_cast<size_t>(2 * i)]->GetComponent<MailboxLogic>();
            Letters[i] = roots[static_cast<size_t>(2 * i + 1)]->GetComponent<Pickup>();
        }
        Frames(3);
    }
    // The letter dropped where its box's area is.
    void Post(int letter, int box)
    {
        // Body and transform both get the new position, so they agree whichever of them the next
        // frame reads. Box 1 has its area at x = 3, height 1.
        Letters[letter]->Rigidbody()->SetPosition(Vector3(3.0f * static_cast<float>(box), 1.0f, 0.0f));
        Letters[letter]->GetTransform().SetPosition(Vector3(3.0f * static_cast<float>(box), 1.0f, 0.0f));
        Frames(3);
    }
};

TEST_F(MailboxLogicTest, EachMailboxTakesOnlyTheLettersDroppedIntoItsOwnArea)
{
    Post(0, 0);
    EXPECT_EQ(Boxes[0]->LettersReceived(), 1);
    EXPECT_EQ(Boxes[1]->LettersReceived(), 0) << "the other box's area is not this one's";
    // A letter that was taken can no longer be grabbed, and its kinematic body leaves the slide
    // undisturbed by forces.
    EXPECT_FALSE(Letters[0]->IsGrabbable());
    EXPECT_TRUE(Letters[0]->Rigidbody()->IsKinematic());
    // Gives the slide time to end at the Inside child, half a metre above the box's origin.
    Frames(90);
    EXPECT_LT(Engine::Distance(Letters[0]->GetTransform().GetPosition(), Vector3(0.0f, 0.5f, 0.0f)), 0.01f)
        << "slid through the slot to rest inside";

    Post(1, 1);
    EXPECT_EQ(Boxes[1]->LettersReceived(), 1);
    // The first letter has lain in its box for 90 frames and more without being counted again.
    EXPECT_EQ(Boxes[0]->LettersReceived(), 1);
    Frames(90);
    // The second box stands at x = 3, so its letter must rest there and not at the first box's end
    // point.
    EXPECT_LT(Engine::Distance(Letters[1]->GetTransform().GetPosition(), Vector3(3.0f, 0.5f, 0.0f)), 0.01f);
    EXPECT_LT(Engine::Distance(Letters[0]->GetTransform().GetPosition(), Vector3(0.0f, 0.5f, 0.0f)), 0.01f)
        << "and the first stays where it is";
}

} // namespace
