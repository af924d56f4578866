// The shocker's template beside the town's humanoid, with real physics: held, it shocks the nearest actor
// part its trigger volume reported; a collider destroyed inside the volume is never measured again, a nearer
// part of no actor shocks nobody, colliders off its layers are not listed, and an actor without the shocker's
// module is no target.
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/Shocker/Shocker.h"
#include "Actors/Modules/Shocker/ShockerModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GrabSystem/Grips/GripBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

using Velmora::Actors::Shocker;
using Velmora::Actors::ShockerModule;

namespace
{
class ShockerTest : public TestSupport::HumanoidSceneFixture
{
protected:
    Shocker* Device = nullptr;
    Engine::Collider* Crate = nullptr;
    Engine::Collider* Chest = nullptr;

    void SetUp() override
    {
        LoadHumanoid(R"({"id": 20, "name": "Shocker", "template": "templates/Shocker",
                         "transform": {"position": [0.8, 0.1, 0]}},
                       {"id": 21, "name": "Crate", "layer": 10, "transform": {"position": [0, -5, 0]},
                        "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}]},
                       {"id": 22, "name": "Sign", "layer": 0, "transform": {"position": [0, -5, 2]},
                        "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}]})");
        Humanoid->GetModule<ImposterModule>().DeactivateImposter();
        Device = Find<Shocker>("Shocker");
        Crate = Find<Engine::Collider>("Crate");
        ASSERT_TRUE(Device != nullptr && Crate != nullptr);
        Chest = Humanoid->GetModule<Velmora::Actors::BodyReferencesModule>()
                    .BodyHitReciever()
                    ->GetGameObject()
                    .GetComponent<Engine::Collider>();
        ASSERT_NE(Chest, nullptr);
        Frames(30);
    }
    const Engine::Transform& Tip() const { return *Device->GetTransform().Find("Tip"); }
};
} // namespace

TEST_F(ShockerTest, ADestroyedColliderIsDroppedAndANearerPartOfNoActorShocksNobody)
{
    Engine::Collider* sign = Find<Engine::Collider>("Sign");
    ASSERT_NE(sign, nullptr);
    Device->TriggerEntered(sign);
    EXPECT_EQ(Device->ColliderCount(), 0) << "off the target layers";

    Device->GetGameObject().GetComponent<GripBase>()->GrabRight(nullptr);
    Frame();
    ASSERT_TRUE(Device->IsOn());
    // The crate sits at the tip, the chest further off: the crate is nearest and belongs to no actor.
    Crate->GetTransform().SetPosition(Tip().GetPosition());
    Device->TriggerEntered(Chest);
    Device->TriggerEntered(Crate);
    Device->TriggerEntered(Crate);
    EXPECT_EQ(Device->ColliderCount(), 2) << "each collider once";
    Frames(2);
    EXPECT_EQ(Device->Target(), nullptr);

    Engine::Object::Destroy(&Crate->GetGameObject());
    Frames(2);
    EXPECT_EQ(Device->ColliderCount(), 1) << "no leave event came, and it is not measured";
    EXPECT_EQ(Device->Target(), Humanoid);
    auto& module = Humanoid->GetModule<ShockerModule>();
    EXPECT_TRUE(module.IsShocked());

    // An actor that lost its module is no target: its shock ends, without a failed lookup.
    Engine::Object::Destroy(&module);
    Frames(2);
    EXPECT_EQ(Device->Target(), nullptr);
    EXPECT_TRUE(
        Humanoid->GetModule<Velmora::Actors::StateMachineModule>().IsState(Velmora::Actors::ActorStatesBase::Knockout));
}
