#pragma once
// The stroll along a pavement spline (id 20): the actor's body, kinematic for the walk, chases its spline
// follower each physics step while the animator plays the strafing walk. Another pedestrian close by stops
// the walk; its leaving resumes it, and a stop that outlasts the wait ends in the panic run. Main thread only.

#include "NPC/States/Idle/SplineFollowStateBase.h"

namespace Velmora::Zoo::Actors
{

class SplineWalkState final : public SplineFollowStateBase
{
public:
    SplineWalkState() : SplineFollowStateBase(ActorStates::SplineWalk) {}
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                   SplineModule& splineModule, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator,
                   PersistentUpdateService& persistentUpdateService, PedestrianSensorModule* pedestrianSensor)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        ConstructFollow(bodyReferencesModule, splineModule, animatorModule, locomotionAnimator, persistentUpdateService,
                        pedestrianSensor);
    }

    void OnStartState() override;
    void Tick(float delta) override;

    // Once initialised, puts the body on the follower's pose (the traffic controller's first placement).
    void TeleportToCurrentTarget();

protected:
    void OnPedestrianDetected() override;
    void OnPedestrianLost() override;

private:
    Engine::Routine TeleportRoutine();
};

} // namespace Velmora::Zoo::Actors
