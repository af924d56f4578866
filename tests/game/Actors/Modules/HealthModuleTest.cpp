/*
 * Drives a loaded humanoid's health module through body hits, head hits, explosions and direct
 * knock-outs, and checks hit points, the state machine, the ragdoll and the knock-out events. The
 * fixture's SetUp must run first: it fetches the modules and hooks both event sources, so a test
 * can compare what the actor did with what the game was told. State changes are read straight
 * after a hit, while flinching, the ragdoll's flight and getting up are followed over frames.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

using Velmora::Actors::ActorStatesBase;
using Velmora::Actors::HealthModule;
using Velmora::Actors::StateMachineModule;

namespace
{

class HealthModuleTest : public TestSupport::HumanoidSceneFixture
{
protected:
    HealthModule* Health = nullptr;
    StateMachineModule* Machine = nullptr;
    RagdollModule* Ragdoll = nullptr;
    // Counts knock-outs reported through the game-wide event system; the actor type passed along
    // is ignored.
    int PlayerKnockOuts = 0;
    // One entry per knock-out raised by the module itself, true when the player is credited, so
    // the size counts them and the values tell who caused them.
    std::vector<bool> KnockOuts;

    void SetUp() override
    {
        LoadHumanoid();
        Health = &Humanoid->GetModule<HealthModule>();
        Machine = &Humanoid->GetModule<StateMachineModule>();
        Ragdoll = &Humanoid->GetModule<RagdollModule>();
        // Brings the actor into its near form before the warm-up frames.
        Humanoid->GetModule<ImposterModule>().DeactivateImposter();
        Contexts.ProjectContainer().Resolve<GameplayEventSystem>().OnPlayerKnockOutActor.Subscribe(
            [this](ActorType) { ++PlayerKnockOuts; });
        Health->OnKnockout.Subscribe([this](bool byPlayer) { KnockOuts.push_back(byPlayer); });
        Frames(10);
        // The expected hit points in the tests are worked out from this 100, so a different start
        // stops the test here.
        ASSERT_EQ(Health->Health(), 100);
    }

    // Builds a hit without an invoker whose impulse points along -z. The default strength of 3
    // lies above the limit of 1 at which an untyped hit knocks out.
    HitParams Hit(ImpactType type, int damage, const Engine::Vector3& point = {0.0f, 1.0f, 0.5f}, float impulse = 3.0f)
    {
        return HitParams({}, type, {}, point, Engine::Vector3(0.0f, 0.0f, -impulse), -1.0f, damage);
    }
    bool KnockedOut() const { return Machine->IsState(ActorStatesBase::Knockout); }
    // Returns -1 when the knock-out state cannot be fetched, which keeps that apart from a calm
    // time of 0.
    float Calm()
    {
        Velmora::Actors::ActorKnockoutState* state = nullptr;
        return Machine->TryGetState(ActorStatesBase::Knockout, state) ? state->CalmTime() : -1.0f;
    }
};

} // namespace

TEST_F(HealthModuleTest, BodyHitsDamageOrKnockOutByImpactType)
{
    struct Case
    {
        ImpactType Type;
        int Damage;
        float Impulse;
        int HealthAfter;
        bool KnockedOut;
    };
    // Poop and Gun subtract their damage (100 - 30 = 70). Frost, Water and Harpoon knock out
    // whatever the damage, and hit points then read 100. An untyped hit needs an impulse of at
    // least 1: 1.0 knocks out, 0.99 does nothing. Poop without any impulse does not even cost hit
    // points.
    const Case cases[] = {
        {ImpactType::Poop, 10, 3.0f, 90, false},   {ImpactType::Gun, 30, 3.0f, 70, false},
        {ImpactType::Frost, 100, 3.0f, 100, true}, {ImpactType::Water, 0, 3.0f, 100, true},
        {ImpactType::Harpoon, 0, 3.0f, 100, true}, {ImpactType::None, 0, 1.0f, 100, true},
        {ImpactType::None, 0, 0.99f, 100, false},  {ImpactType::Poop, 10, 0.0f, 100, false},
    };
    for (const Case& c : cases)
    {
        // Each case has to start idle with full hit points. Without the reset the Gun case would
        // start from the 90 left by the first one and end at 60 instead of 70, and a case after a
        // knock-out would find the actor already down.
        Machine->ChangeState(ActorStatesBase::Idle);
        Health->OverrideMaxHP(100);
        Health->SetEnabled(false);
        Health->SetEnabled(true);
        Health->OnBodyHit(Hit(c.Type, c.Damage, {0.0f, 1.0f, 0.5f}, c.Impulse));
        EXPECT_EQ(Health->Health(), c.HealthAfter) << static_cast<int>(c.Type) << " impulse " << c.Impulse;
        EXPECT_EQ(KnockedOut(), c.KnockedOut) << static_cast<int>(c.Type) << " impulse " << c.Impulse;
    }
}

TEST_F(HealthModuleTest, GunHitInTheHeadKnocksOutAndNonPositiveDamageOnlyWarns)
{
    // The capture has to exist before the hit that logs the warning.
    Engine::LogCapture log;
    Health->OnBodyHit(Hit(ImpactType::Gun, 0, {0.0f, 1.6f, 0.0f}));
    EXPECT_TRUE(log.Contains("Trying to apply incorrect damage 0 to actor"));
    EXPECT_EQ(Health->Health(), 100);
    EXPECT_FALSE(KnockedOut());

    // Same point at 1.6 m as before, now with positive damage. Five points alone would leave 95,
    // so the knock-out can only come from where the shot landed.
    Health->OnBodyHit(Hit(ImpactType::Gun, 5, {0.0f, 1.6f, 0.0f}));
    EXPECT_TRUE(KnockedOut()) << "hit points left, but the shot was in the head";
    EXPECT_EQ(Health->Health(), 100) << "refilled at the knock-out";
}

TEST_F(HealthModuleTest, KnockOutThrowsTheRagdollAndTellsTheGameOnce)
{
    Engine::Rigidbody* root = Ragdoll->RootBone();
    ASSERT_NE(root, nullptr);
    Health->KnockOut(ImpactType::None, root->GetPosition(), Engine::Vector3(0.0f, 0.0f, -1.0f), true);
    EXPECT_TRUE(Ragdoll->IsRagdoll()) << "the knock-out state put it into ragdoll before the push";
    // (impulse + up) x 6.5 as a velocity change at the root's centre: the body flies back and up.
    Engine::Vector3 start = root->GetPosition();
    // The push shows up in the velocity after a frame has run. For this impulse it is (0, 1, -1) x
    // 6.5, so the limits below leave ample room for gravity and joints.
    Frame();
    EXPECT_LT(root->GetVelocity().z, -2.0f);
    EXPECT_GT(root->GetVelocity().y, 0.5f);
    Frames(5);
    EXPECT_LT(root->GetPosition().z, start.z - 0.2f);

    // Two further attempts by different routes, a direct call and a Water hit that would floor an
    // idle actor. Neither may add to the counters.
    Health->KnockOut(ImpactType::None, root->GetPosition(), Engine::Vector3(0.0f, 0.0f, -1.0f), true);
    Health->OnBodyHit(Hit(ImpactType::Water, 0));
    EXPECT_EQ(PlayerKnockOuts, 1) << "a knocked-out actor is not knocked out again";
    EXPECT_EQ(KnockOuts, std::vector<bool>{true});
}

TEST_F(HealthModuleTest, HeadHitsKnockOutOnlyFromTheBirdOrHardImpacts)
{
    Engine::GameObject& dropping = ActiveScene().CreateGameObject("Dropping");
    dropping.SetLayer(Engine::LayerMask::NameToLayer(ActiveScene(), "Poop"));
    HitParams poop = Hit(ImpactType::Poop, 10);
    // Hit() leaves the invoker empty, so it is set by hand. Both hits in this test have the Poop
    // impact type, and the layer of the invoker is what tells a dropping from the paw.
    poop.Invoker = &dropping;
    Health->OnHeadHit(poop);
    EXPECT_FALSE(KnockedOut()) << "a dropping on the head does nothing";
    EXPECT_EQ(Health->Health(), 100);

    Engine::GameObject& paw = ActiveScene().CreateGameObject("Paw");
    paw.SetLayer(Engine::LayerMask::NameToLayer(ActiveScene(), "Hand"));
    HitParams grab = Hit(ImpactType::Poop, 0);
    grab.Invoker = &paw;
    Health->OnHeadHit(grab);
    EXPECT_TRUE(KnockedOut()) << "the paw on the head knocks out whatever the impact type";
}

TEST_F(HealthModuleTest, ExplosionCreditsThePlayerOnlyWhenThePlayerSetItOff)
{
    struct Case
    {
        bool CanDieImmediately;
        float PlayerDamage;
        bool Credited;
    };
    // A player damage of -1 credits the player with either setting of the flag, while 0 and 5 do
    // not.
    const Case cases[] = {{true, -1.0f, true}, {true, 0.0f, false}, {false, -1.0f, true}, {false, 5.0f, false}};
    for (const Case& c : cases)
    {
        Machine->ChangeState(ActorStatesBase::Idle);
        // Emptied for each case so that the size check below counts this explosion alone.
        KnockOuts.clear();
        Health->SetCanDieImmediately(c.CanDieImmediately);
        Health->OverrideMaxHP(50);
        Health->SetEnabled(false);
        Health->SetEnabled(true);
        Health->OnExplosion(Engine::Vector3(3.0f, 0.5f, 0.0f), 10.0f, c.PlayerDamage);
        // Stops the test before the first entry is read from an empty list.
        ASSERT_EQ(KnockOuts.size(), 1u) << "100 explosion damage against 50 hit points";
        EXPECT_EQ(KnockOuts[0], c.Credited) << c.CanDieImmediately << " " << c.PlayerDamage;
    }
}

// With 60 frames to the second, a fifth of a second is 12 frames. The first flinch would end at
// frame 12, but the hit at frame 6 moves the end to 18: still flinching at frame 15, over at frame
// 20. Both hits count, hence 80 hit points.
TEST_F(HealthModuleTest, FlinchHoldsTheDamageLayerForAFifthOfASecondAfterTheLastHit)
{
    Health->OnBodyHit(Hit(ImpactType::Poop, 10));
    Frames(6);
    ASSERT_TRUE(Health->IsFlinching());
    Health->OnBodyHit(Hit(ImpactType::Poop, 10));
    Frames(9);
    EXPECT_TRUE(Health->IsFlinching()) << "the first end was cancelled";
    Frames(5);
    EXPECT_FALSE(Health->IsFlinching());
    EXPECT_EQ(Health->Health(), 80);
}

TEST_F(HealthModuleTest, KnockedOutActorStandsUpWhenCalmAndReturnsToIdle)
{
    Health->OnBodyHit(Hit(ImpactType::Water, 0));
    ASSERT_TRUE(KnockedOut());
    bool stoodUp = false;
    // Checked frame by frame because standing up is a passing state, with ten seconds as the limit
    // so that a body that never settles fails the test.
    for (int i = 0; i < 60 * 10 && !stoodUp; ++i)
    {
        Frame();
        stoodUp = Machine->IsState(ActorStatesBase::Standup);
    }
    ASSERT_TRUE(stoodUp) << "the ragdoll came to rest and the actor got up";
    EXPECT_FALSE(Ragdoll->IsRagdoll());
    Frames(60 * 2 + 5);
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Idle));
}

TEST_F(HealthModuleTest, ACrashOnTheBodyReceiverKnocksTheActorOutOnceAndItStandsUpAgain)
{
    // The hit a boosted bird passes to the body part it struck, through the template's receivers.
    Engine::GameObject& bird = ActiveScene().CreateGameObject("Bird");
    bird.SetLayer(Engine::LayerMask::NameToLayer(ActiveScene(), "Player"));
    auto* spine = Find<HitRecieverBase>("spine_phys");
    ASSERT_NE(spine, nullptr);
    // An untyped hit with an impulse of 2, above the limit of 1, so the damage of -1 does not
    // matter. It is sent twice with no frame between, and the second must find the actor already
    // knocked out.
    spine->Hit(HitParams(&bird, ImpactType::None, spine, Ragdoll->RootBone()->GetPosition(),
                         Engine::Vector3(0.0f, 0.0f, 2.0f), -1.0f, -1));
    spine->Hit(HitParams(&bird, ImpactType::None, spine, Ragdoll->RootBone()->GetPosition(),
                         Engine::Vector3(0.0f, 0.0f, 2.0f), -1.0f, -1));
    EXPECT_TRUE(KnockedOut());
    EXPECT_TRUE(Ragdoll->IsRagdoll());
    EXPECT_EQ(PlayerKnockOuts, 1);
    EXPECT_EQ(KnockOuts, std::vector<bool>{true});
    // Ends on the first frame outside the knock-out state, or after 20 seconds.
    for (int i = 0; i < 60 * 20 && KnockedOut(); ++i)
        Frame();
    EXPECT_FALSE(KnockedOut()) << "it got up after lying calm for " << Calm() << " s";
    EXPECT_FALSE(Ragdoll->IsRagdoll());
}
