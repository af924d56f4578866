/*
 * Checks when an egg may be cracked, which hits open it and when its shell bursts. The burst
 * threshold is tried on its own through a static call; the other tests build a whole egg from
 * JSON, let frames run past the start delay and then act on its pieces. The opening piece has to
 * break before the others respond, and the pieces broken after it are what the egg counts toward
 * its burst. State is read back from the egg, its pieces, two child objects and the rigidbodies.
 */
#include "Interactables/Eggs/EggBreakLogic.h"
#include "Interactables/Eggs/EggBreakPart.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

using nlohmann::json;

namespace
{

TEST(EggBurstTest, TheShellBurstsAtOrPastItsThreshold)
{
    struct Case
    {
        int broken;
        int needed;
        bool bursts;
    };
    // The comparison includes the threshold itself: 4 of 5 holds, 5 of 5 bursts. A threshold of
    // zero or less is met by the first broken piece, as 1 of 0 and 1 of -2 show.
    for (const Case& c : {Case{4, 5, false}, Case{5, 5, true}, Case{6, 5, true}, Case{1, 0, true}, Case{1, -2, true}})
        EXPECT_EQ(EggBreakLogic::ReachesBurst(c.broken, c.needed), c.bursts) << c.broken << " of " << c.needed;
}

// An egg (opening piece and six more, each kinematic) that can be cracked after 2 s; the paw is layer 9.
class EggBreakLogicTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::DiContainer Container{Runtime};
    EggBreakLogic* Egg = nullptr;
    EggBreakPart* First = nullptr;
    std::vector<EggBreakPart*> Pieces;

    void SetUp() override
    {
        json children = json::array(), parts = json::array();
        for (int i = 0; i < 7; ++i)
        {
            // Spreads the pieces on a ring of radius 0.1 around the egg's axis. The last sits at 6
            // * 0.9 = 5.4 radians, short of a full turn, so neighbours are at least 0.085 apart
            // and their 0.05 boxes don't overlap.
            const double angle = i * 0.9;
            children.push_back({{"id", 10 + i},
                                {"name", i == 0 ? "First" : "Piece"},
                                {"transform", {{"position", {0.1 * std::cos(angle), 0.1, 0.1 * std::sin(angle)}}}},
                                {"components",
                                 {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                  {{"type", "BoxCollider"}, {"size", {0.05, 0.05, 0.05}}},
                                  {{"type", "EggBreakPart"}, {"_handLayerMask", 1 << 9}}}}});
            // Piece 0 stays out of this list because the egg refers to it separately as its first
            // part; ids 11 to 16 are the ones listed.
            if (i > 0)
                parts.push_back({{"ref", 10 + i}, {"component", "EggBreakPart"}});
        }
        json egg = {{"id", 1},
                    {"name", "Egg"},
                    {"transform", {{"position", {0, 5, 0}}}},
                    {"components",
                     {{{"type", "EggBreakLogic"},
                       {"_firstEggPart", {{"ref", 10}, {"component", "EggBreakPart"}}},
                       {"_eggBreakParts", parts},
                       {"_hint", {{"ref", 2}, {"component", "Transform"}}},
                       {"_deactivateOnFirstPartBroken", {{{"ref", 3}}}}}}},
                    {"children", children}};
        // These ids must match the references 2 and 3 in the egg's own fields above.
        egg["children"].push_back({{"id", 2}, {"name", "Hint"}});
        egg["children"].push_back({{"id", 3}, {"name", "Seal"}});
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {egg}}}, "egg.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        // Injection comes after the objects exist and before EndBatch is handed the roots.
        Container.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        Egg = roots.front()->GetComponent<EggBreakLogic>();
        // Sorted by name, not by position in the list, so First is the opening piece whatever
        // order the search returns and Pieces holds the other six.
        for (EggBreakPart* part : roots.front()->GetComponentsInChildren<EggBreakPart>())
            if (part->GetGameObject().GetName() == "First")
                First = part;
            else
                Pieces.push_back(part);
        Frame();
    }
    bool Hint() const { return Egg->GetTransform().Find("Hint")->GetGameObject().ActiveSelf(); }
    // Converts seconds to frames at 60 a second. Adding a half rounds to the nearest frame, so a
    // product just under a whole number doesn't lose one: 2.1 s gives 126 frames.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(EggBreakLogicTest, OnlyAPawHitOfTheRightStrengthOnTheOpeningPieceStartsTheCrack)
{
    EXPECT_FALSE(Hint());
    // The same strength and layer lie inside what the piece accepts later, so only the delay can
    // be the cause of this refusal.
    EXPECT_FALSE(First->TakesHit(0.3f, 9)) << "not before the start delay";
    Run(2.1f);
    EXPECT_TRUE(Egg->IsCrackable());
    EXPECT_TRUE(Hint());
    struct Case
    {
        float impulse;
        int layer;
        bool knocks;
    };
    // Both ends of the range count: 0.25 and 0.5 are taken, 0.2 is too weak and 0.6 too strong.
    // The last case has a good strength but layer 0, which the mask 1 << 9 leaves out. Asking
    // doesn't break the piece, so one piece serves all the cases.
    for (const Case& c :
         {Case{0.2f, 9, false}, Case{0.25f, 9, true}, Case{0.5f, 9, true}, Case{0.6f, 9, false}, Case{0.3f, 0, false}})
        EXPECT_EQ(First->TakesHit(c.impulse, c.layer), c.knocks) << c.impulse << " on layer " << c.layer;
    EXPECT_FALSE(Pieces[0]->TakesHit(0.3f, 9)) << "the other pieces wait for the first";
}

TEST_F(EggBreakLogicTest, TheShellBurstsOnTheFifthPieceAfterTheFirstAndItsPiecesFlyOut)
{
    Run(2.1f);
    // Break is called directly with a zero vector, so neither this call nor the ones below supply
    // a push of their own.
    First->Break(First->GetTransform().GetPosition(), Engine::Vector3(0.0f));
    EXPECT_FALSE(Egg->GetTransform().Find("Seal")->GetGameObject().ActiveSelf());
    EXPECT_EQ(Egg->BrokenParts(), 0) << "the first piece does not count";
    for (int i = 0; i < 4; ++i)
        Pieces[static_cast<size_t>(i)]->Break(Pieces[static_cast<size_t>(i)]->GetTransform().GetPosition(),
                                              Engine::Vector3(0.0f));
    EXPECT_FALSE(Egg->IsBroken());
    // The scene sets no threshold, so the five needed here is the component's own default. This
    // break also brings down the sixth piece, which the test never touches, yet the count stays at
    // 5.
    Pieces[4]->Break(Pieces[4]->GetTransform().GetPosition(), Engine::Vector3(0.0f));
    EXPECT_TRUE(Egg->IsBroken());
    EXPECT_EQ(Egg->BrokenParts(), 5) << "the burst's own pieces count no further";
    // Gives the simulation a few steps, so that the freed bodies have a velocity and have moved
    // before they are read.
    Frames(3);
    for (EggBreakPart* piece : Pieces)
    {
        EXPECT_TRUE(piece->IsBroken());
        Engine::Rigidbody* body = piece->GetGameObject().GetComponent<Engine::Rigidbody>();
        EXPECT_FALSE(body->IsKinematic());
    }
    // Pieces[5] is the one broken by the burst alone, so its motion shows what the burst does. A
    // positive dot product means that it moves away from the egg's origin.
    const Engine::Vector3 out = Pieces[5]->GetTransform().GetPosition() - Egg->GetTransform().GetPosition();
    const Engine::Vector3 velocity = Pieces[5]->GetGameObject().GetComponent<Engine::Rigidbody>()->GetVelocity();
    EXPECT_GT(Engine::Dot(out, velocity), 0.0f) << "outwards from the centre";
}

} // namespace
