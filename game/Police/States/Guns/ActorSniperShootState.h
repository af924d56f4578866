#pragma once
// The roof sniper's fight (id 32): at its post it shuffles by a random offset and crouches now and then,
// keeps its rifle on the bird, and while still, facing and seeing the bird fires one sniper bullet after a
// glint of its scope. Without a wanted bird in sight it falls back to the warned watch; a knock-out drops a
// real rifle with two rounds and a snatch hands one to the bird. A state of the actor's machine, main thread
// only.

#include "Police/States/Guns/GunStateBase.h"

#include "engine/tween/Tween.h"

// The construction's modules are declared by the bases.
class ScopeFlareController;

namespace Velmora::Zoo::Actors
{

class ActorSniperShootState final : public GunStateBase
{
public:
    ActorSniperShootState() : GunStateBase(35.0f) {}
    ~ActorSniperShootState() override;

    // The bird and its paws are the scene's when none is bound.
    void Construct(Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorPersonality& actorPersonality,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                   ::HandsIKModule* handsIK, Velmora::Actors::EmotionsModule* emotions,
                   PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
                   Velmora::VR::Locomotion::Locomotion* bird, HandsGrabber* grabber,
                   Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    int StateID() const override;
    void OnInitializeState() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    void OnGrabStarted(GripBase* grip, bool left) override;
    // The bird within the shooting cone of the actor's facing (full 3D).
    bool CheckAttackDot() const;
    // One shot: the scope glints, then a sniper bullet leaves the muzzle with the state's damage.
    Engine::Routine Shoot();

protected:
    void OnStateChanged(int previousState, int currentState) override;
    Engine::Vector3 ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const override;

private:
    Engine::Routine Entry(int entry);
    void PlaceTarget() override;
    void PutRifleAway();

    Engine::Ref<ScopeFlareController> _scopeFlareController;
    Engine::Tween _recoil;
};

} // namespace Velmora::Zoo::Actors
