#pragma once
// The right paw's grab controller and the hub of grab state and grab events. What stands here is what the
// bird's flight and animation call: the flight mode switch, the held grip, Grab and Drop with their events;
// attraction, parenting to the paw, throwing and the grab sound come with the grab system. One per player,
// bound by PlayerInstaller; main thread only.

#include "GrabSystem/HandType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class GripBase;

class HandsGrabber final : public Engine::Behaviour
{
public:
    bool IsFlightMode() const { return _isFlightMode; }
    void ToggleFlightMode(bool flying) { _isFlightMode = flying; }

    bool IsGrabbedRight() const { return _grabbedGripRight.Get() != nullptr; }
    GripBase* GrabbedGripRight() const { return _grabbedGripRight.Get(); }
    HandType InitialHand() const { return _initialHand; }

    // Records the hand for flight and takes the grip into the paw. A grip of the pickup already held is ignored,
    // so a flight regrab that answers the end of a grab cannot start another grab.
    void Grab(GripBase& grip, HandType hand);
    // Releases the held grip, if any.
    void Drop(bool raiseDropEvent, bool abletoGrab);

    Engine::Event<GripBase*, HandType> OnEndGrab;
    Engine::Event<GripBase*, HandType> OnEndUngrab;
    Engine::Event<> OnThrow;

private:
    bool _isFlightMode = false;
    HandType _initialHand = HandType::None;
    Engine::Ref<GripBase> _grabbedGripRight;
};
