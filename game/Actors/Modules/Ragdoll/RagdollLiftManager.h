#pragma once
// Tells a grabbed actor which body part each paw holds: on a paw grabber's grab it finds the actor above the
// marker, lets the hand's last actor release its part and hands the detector's hovered body to the actor's
// bones accuracy. On the player's side, bound to the two paw grabbers; main thread, in their grab events.

#include "GrabSystem/HandType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Velmora::Actors
{
class Actor;
}
class Grabber;
class SurfaceMarker;

class RagdollLiftManager final : public Engine::Behaviour
{
public:
    Engine::Ref<Grabber> LeftGrabber;
    Engine::Ref<Grabber> RightGrabber;

    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnGrab(SurfaceMarker& marker, HandType hand);

    Engine::Ref<Velmora::Actors::Actor> _lastActorLeft;
    Engine::Ref<Velmora::Actors::Actor> _lastActorRight;
    Engine::ScopedConnection _leftConnection;
    Engine::ScopedConnection _rightConnection;
};
