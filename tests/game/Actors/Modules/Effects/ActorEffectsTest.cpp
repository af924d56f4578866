// The town's humanoid with its effects, real physics and the tick service, and a pool of real balloons: hits
// start the effect of their impact type, the effects hold the knock-out's stand-up while they run, the fourth
// balloon pops the oldest, and a thaw right after a freeze leaves the actor moving again.
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Effects/EffectsModule.h"
#include "Actors/Modules/Effects/FreezeEffect.h"
#include "Actors/Modules/Effects/HarpoonEffect.h"
#include "Actors/Modules/Effects/ShockerEffect.h"
#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Weapons/Balloons/ActorBalloon.h"
#include "Weapons/Balloons/BalloonEffect.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <string>
#include <vector>

using Velmora::Actors::ActorStatesBase;
using Velmora::Zoo::Actors::ActorStates;

namespace
{

// The limit test needs all five: three to fill the limit, one to replace the balloon shot off and
// one to push out the oldest.
constexpr int BalloonsInPool = 5;

// Keeps pointers into the loaded scene, filled by SetUp, so that the tests can deliver hits
// through the body's receiver and read the outcome from the effect modules and the state machine.
// Time moves only when a test runs frames, so several hits in a row land at the same moment.
class ActorEffectsTest : public TestSupport::HumanoidSceneFixture
{
protected:
    EffectsModule* Effects = nullptr;
    Velmora::Actors::StateMachineModule* Machine = nullptr;
    Velmora::Actors::ActorKnockoutState* Knockout = nullptr;
    RagdollHitReciever* Body = nullptr;
    // Gets one entry for each knock-out, telling whether the player is credited with it. Its size
    // shows whether a repeated hit knocked the actor out a second time.
    std::vector<bool> KnockOuts;

    void SetUp() override
    {
        // The humanoid and a pool of blue balloons, found by the effects through the scene's pool registry.
        std::string balloons;
        std::string refs;
        for (int i = 0; i < BalloonsInPool; ++i)
        {
            // Each balloon takes two ids, an even one for itself and the next for its visual:
            // balloon 2 gets 44 and 45. The five use 40 to 49, clear of the ids 10, 11, 30 and 31
            // below.
            const std::string id = std::to_string(40 + i * 2);
            const std::string visual = std::to_string(41 + i * 2);
            // The comma goes before every entry but the first, since JSON allows none after the
            // last. The balloons start inactive and kinematic, and each one refers to its own
            // body, receiver and line through its own id.
            balloons += std::string(i > 0 ? "," : "") + R"({"id": )" + id + R"(, "name": "Blue)" + std::to_string(i) +
                        R"(", "active": false, "components": [
                  {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                  {"type": "SphereCollider", "radius": 0.2}, {"type": "HitReciever"}, {"type": "LineRenderer"},
                  {"type": "ActorBalloon", "_rigidbody": {"ref": )" +
                        id + R"(, "component": "Rigidbody"},
                   "_visualRoot": {"ref": )" +
                        visual + R"(, "component": "Transform"},
                   "_hitReceiver": {"ref": )" +
                        id + R"(, "component": "HitReciever"},
                   "_lineRenderer": {"ref": )" +
                        id + R"(, "component": "LineRenderer"}}],
                  "children": [{"id": )" +
                        visual + R"(, "name": "Visual"}]})";
            // Lists the balloons in the order of their numbers. The limit test relies on this
            // order when it expects Blue0, Blue1 and Blue2 to be tied first.
            refs += std::string(i > 0 ? "," : "") + R"({"ref": )" + id + R"(, "component": "ActorBalloon"})";
        }
        // Only the blue list is filled, so tests with this pool have to use blue balloon hits.
        const std::string pools = R"({"id": 30, "name": "Pools", "components": [{"type": "ObjectPoolMaster"}],
            "children": [{"id": 31, "name": "Balloons", "components": [{"type": "BalloonObjectPool",
              "_balloonBlue": [)" +
                                  refs + R"(], "_balloonGreen": [], "_balloonYellow": []}],
              "children": [)" + balloons +
                                  "]}]}";
        // The ground box is 1 high and centred at y = -0.5, which puts its top at y = 0.
        std::string objects = R"({"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
          "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": 11, "name": "Pedestrian", "template": "templates/Humanoid"},)" +
                              pools;
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error, true, {R"({"type": "ObjectPoolMasterInstaller", "_instance": {"ref": 30,
                                  "component": "ObjectPoolMaster"}})"}))
            << error;
        // The first frame comes before the lookups, so the modules are fetched from a scene that
        // has started running.
        Frame();
        Humanoid = Find<Velmora::Actors::Actor>("Pedestrian");
        ASSERT_NE(Humanoid, nullptr);
        Humanoid->GetModule<ImposterModule>().DeactivateImposter();
        Effects = &Humanoid->GetModule<EffectsModule>();
        Machine = &Humanoid->GetModule<Velmora::Actors::StateMachineModule>();
        ASSERT_TRUE(Machine->TryGetState(ActorStatesBase::Knockout, Knockout));
        Body = Humanoid->GetModule<Velmora::Actors::BodyReferencesModule>().BodyHitReciever();
        ASSERT_NE(Body, nullptr);
        Humanoid->GetModule<Velmora::Actors::HealthModule>().OnKnockout.Subscribe([this](bool byPlayer)
                                                                                  { KnockOuts.push_back(byPlayer); });
        Frames(10);
    }

    // A hit as the weapons deliver it, through the body's receiver; zero damage and impulse so the health
    // module's own rules stay out of it where they can.
    void Hit(ImpactType type, int damage = 0)
    {
        Body->OnHit(HitParams({}, type, {}, {0.0f, 1.0f, 0.0f}, Engine::Vector3(0.0f), -1.0f, damage));
    }
    template <typename T> T& Effect() { return Humanoid->GetModule<T>(); }
    // Being listed is not the same as being active: an effect that has stopped stays in the list
    // until a later tick takes it out. The tests therefore check the two separately. Addresses are
    // compared, so another effect of the same kind would not match.
    bool Listed(const ActorEffect& effect) const
    {
        for (const Engine::Ref<ActorEffect>& listed : Effects->ActiveEffects)
            if (listed.Get() == &effect)
                return true;
        return false;
    }
    bool KnockedOut() const { return Machine->IsState(ActorStatesBase::Knockout); }
    // Adding 0.5 before the cast rounds to the nearest frame, where the cast alone would cut off:
    // 2.33 s is 139.8 frames and runs 140, not 139.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    std::vector<ActorBalloon*> Pool()
    {
        std::vector<ActorBalloon*> balloons;
        for (int i = 0; i < BalloonsInPool; ++i)
            balloons.push_back(Find<ActorBalloon>("Blue" + std::to_string(i)));
        return balloons;
    }
};

} // namespace

TEST_F(ActorEffectsTest, HitsStartTheEffectOfTheirImpactTypeAndOthersNone)
{
    for (ImpactType ignored : {ImpactType::None, ImpactType::Gun, ImpactType::Poop, ImpactType::Water})
    {
        // These hits do carry damage, so the check shows that it is the impact type and not the
        // damage that starts an effect.
        Hit(ignored, 1);
        EXPECT_TRUE(Effects->ActiveEffects.empty()) << static_cast<int>(ignored);
    }
    EXPECT_FALSE(Effects->HasUpdate()) << "no tick while nothing runs";

    struct Case
    {
        ImpactType Type;
        ActorEffect* Started;
    };
    const Case cases[] = {{ImpactType::Shocker, &Effect<ShockerEffect>()},
                          {ImpactType::Frost, &Effect<FreezeEffect>()},
                          {ImpactType::BalloonBlue, &Effect<BalloonEffect>()},
                          {ImpactType::Harpoon, &Effect<HarpoonEffect>()}};
    // The cases build on one another on the same actor. No frame runs between them, so nothing can
    // time out or be dropped, and the list holds exactly the four effects at the end.
    for (const Case& c : cases)
    {
        Hit(c.Type);
        EXPECT_TRUE(c.Started->IsActive()) << static_cast<int>(c.Type);
        EXPECT_TRUE(Listed(*c.Started)) << static_cast<int>(c.Type);
    }
    EXPECT_EQ(Effects->ActiveEffects.size(), 4u);
    EXPECT_TRUE(Effects->HasUpdate());
    EXPECT_TRUE(KnockedOut());

    // The harpoon's second hit lets go; the next tick drops it; a third hit holds again.
    HarpoonEffect& harpoon = Effect<HarpoonEffect>();
    Hit(ImpactType::Harpoon);
    EXPECT_FALSE(harpoon.IsActive());
    EXPECT_TRUE(Listed(harpoon)) << "dropped on a later tick";
    Frames(3);
    EXPECT_FALSE(Listed(harpoon));
    Hit(ImpactType::Harpoon);
    EXPECT_TRUE(harpoon.IsActive());
}

TEST_F(ActorEffectsTest, TheShockHoldsTheStandUpAndOneKnockOutServesRepeatedShocks)
{
    ShockerEffect& shock = Effect<ShockerEffect>();
    const float duration = shock.Duration();
    // The later steps are fractions of this duration, so it has to be long enough for them to span
    // many frames.
    ASSERT_GT(duration, 1.0f);
    Hit(ImpactType::Shocker);
    ASSERT_TRUE(KnockedOut());
    auto& skin = Humanoid->GetModule<Velmora::Actors::BodyReferencesModule>().SkinRenderers();
    ASSERT_FALSE(skin.empty());
    ASSERT_TRUE(shock.ShockedMaterial());
    EXPECT_EQ(skin[0]->SharedMaterial(), shock.ShockedMaterial()) << "the shocked look";

    Engine::Rigidbody* root = Humanoid->GetModule<RagdollModule>().RootBone();
    ASSERT_NE(root, nullptr);
    // With a duration of 5 s, for example, the second hit comes at 3 s. The next check is at 6 s,
    // past the end of the first shock but only 3 s into the second, and the last one is at 8.5 s,
    // which is 5.5 s after the second hit and so past its end.
    Seconds(duration * 0.6f);
    EXPECT_EQ(Knockout->CalmTime(), 0.0f) << "the convulsing actor is held down";
    EXPECT_GT(Engine::Magnitude(root->GetVelocity()), 0.1f) << "its limbs are pushed about";

    Hit(ImpactType::Shocker);
    // The timer counts up from zero, so a small value means that the shock has just started over.
    EXPECT_LT(shock.Timer(), 0.1f) << "a second shock starts the time again";
    Seconds(duration * 0.6f);
    EXPECT_TRUE(shock.IsActive()) << "still shocked: the time counts from the second hit";
    EXPECT_EQ(KnockOuts.size(), 1u) << "without a second knock-out";

    Seconds(duration * 0.5f);
    EXPECT_FALSE(shock.IsActive());
    EXPECT_NE(skin[0]->SharedMaterial(), shock.ShockedMaterial()) << "its own look back";
    // The effect is already inactive here, but the list and the tick are cleared on a later tick,
    // which these frames provide.
    Frames(2);
    EXPECT_FALSE(Effects->HasUpdate()) << "the tick goes with the last effect";
    Seconds(1.0f);
    EXPECT_GT(Knockout->CalmTime(), 0.0f) << "the stand-up counts again";
}

TEST_F(ActorEffectsTest, ABalloonOverTheLimitPopsTheOldestAndTheLastPopEndsTheLift)
{
    BalloonEffect& lift = Effect<BalloonEffect>();
    const std::vector<ActorBalloon*> pool = Pool();
    for (int i = 0; i < 3; ++i)
        Hit(ImpactType::BalloonBlue);
    ASSERT_EQ(lift.TiedBalloons(), (std::vector<ActorBalloon*>{pool[0], pool[1], pool[2]}));
    EXPECT_TRUE(KnockedOut());

    // The middle one is shot off: the list closes up.
    pool[1]->Deactivate();
    ASSERT_EQ(lift.TiedBalloons(), (std::vector<ActorBalloon*>{pool[0], pool[2]}));
    // From a list of 0 and 2, the first hit ties 3 and fills the limit. The second finds it full,
    // pops 0 as the oldest and ties 4, which leaves 2, 3 and 4. Balloon 1, shot off before, is not
    // handed out again while unused ones remain.
    Hit(ImpactType::BalloonBlue);
    Hit(ImpactType::BalloonBlue);
    // At the limit the oldest still tied goes, not whatever sits at a rotating position.
    EXPECT_EQ(lift.TiedBalloons(), (std::vector<ActorBalloon*>{pool[2], pool[3], pool[4]}));
    EXPECT_FALSE(pool[0]->IsActive());
    EXPECT_TRUE(pool[2]->IsActive());

    for (ActorBalloon* balloon : lift.TiedBalloons())
        balloon->Deactivate();
    EXPECT_EQ(lift.BalloonCount(), 0);
    // Losing the last balloon changes the count at once but does not end the effect, which notices
    // the empty list when it is next ticked.
    EXPECT_TRUE(lift.IsActive());
    Frames(3);
    EXPECT_FALSE(lift.IsActive()) << "the first tick without balloons stops it";
    EXPECT_FALSE(Listed(lift)) << "and the next one drops it";
}

TEST_F(ActorEffectsTest, AFreezeStopsTheActorAndAThawRightAfterItLeavesItMoving)
{
    FreezeEffect& freeze = Effect<FreezeEffect>();
    Engine::Animator* animator = Humanoid->GetModule<Velmora::Actors::AnimatorModule>().Animator();
    ASSERT_NE(animator, nullptr);
    Hit(ImpactType::Frost);
    EXPECT_TRUE(Machine->IsState(ActorStates::Frozen));
    EXPECT_TRUE(freeze.IsFreezing());
    // Frozen must not be among the states that block the effect, since the second frost hit below
    // arrives while the actor is in that state.
    EXPECT_FALSE(freeze.BlockingStates().contains(ActorStates::Frozen));
    Seconds(0.5f);
    EXPECT_FALSE(animator->IsEnabled()) << "the animation slowed to a stop";
    const float frozenFor = freeze.Duration();
    // If the freeze lasted 4 s, the second hit would come 2.9 s after the first and the check
    // after it at 5.3 s, when a freeze that had not been renewed would be over. The end is checked
    // 4.4 s after the second hit.
    Seconds(frozenFor * 0.6f);
    Hit(ImpactType::Frost);
    Seconds(frozenFor * 0.6f);
    EXPECT_TRUE(freeze.IsActive()) << "a second frost hit starts the freeze again";
    EXPECT_TRUE(Machine->IsState(ActorStates::Frozen));

    Seconds(frozenFor * 0.5f);
    EXPECT_FALSE(freeze.IsActive());
    EXPECT_TRUE(animator->IsEnabled()) << "thawed";
    // The thaw switches the animator on before its speed is back to normal, so the speed is
    // checked only after this wait.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);

    // A thaw within the freeze's own tweens: the freeze must not stop the animator after the thaw started it.
    Machine->ChangeState(ActorStatesBase::Idle);
    Frames(2);
    Hit(ImpactType::Frost);
    ASSERT_TRUE(Machine->IsState(ActorStates::Frozen));
    // Three frames are 0.05 s, much less than the half second given above for the animation to
    // stop, so the slowing is still under way when the effect is stopped.
    Frames(3);
    freeze.StopEffect();
    EXPECT_FALSE(freeze.IsFreezing()) << "the stop ends the freeze";
    EXPECT_TRUE(freeze.IsThawing());
    // Long enough for a leftover of the freeze to run to its end; if the stop had not cancelled
    // it, the animator would now be off or slow.
    Seconds(1.5f);
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    EXPECT_FALSE(freeze.IsThawing());
}

TEST_F(ActorEffectsTest, ThreeBalloonsLiftTheLimpBodyTwoMetresAndItFallsWhenTheyPop)
{
    BalloonEffect& lift = Effect<BalloonEffect>();
    Engine::Rigidbody* root = Humanoid->GetModule<RagdollModule>().RootBone();
    ASSERT_NE(root, nullptr);
    // The height is measured on the root bone from its own starting point, so the 2 m are a real
    // rise and do not include the height of the hips.
    const float start = root->GetPosition().y;
    for (int i = 0; i < 3; ++i)
        Hit(ImpactType::BalloonBlue);
    ASSERT_EQ(lift.BalloonCount(), 3);
    float highest = start;
    // Samples the height every quarter of a second, 15 frames at a time, until the balloons are
    // gone or their duration is over, whichever comes first.
    for (float t = 0.0f; t < lift.Duration() && lift.BalloonCount() > 0; t += 0.25f)
    {
        Seconds(0.25f);
        highest = std::max(highest, root->GetPosition().y);
    }
    EXPECT_GE(highest - start, 2.0f) << "faster with three, up at least 2 m";
    // The loop may end right at the balloons' time, so this half second lets the last of them pop
    // before they are counted.
    Seconds(0.5f);
    EXPECT_EQ(lift.BalloonCount(), 0) << "they pop at their time";
    Seconds(4.0f);
    // The limp body need not land in the pose it started from, so the root may end up to half a
    // metre above its starting height.
    EXPECT_LT(root->GetPosition().y, start + 0.5f) << "and the body falls back";
}
