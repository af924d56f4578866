#pragma once
// The least of a grabbable physics object that actors need: a body part carries one so the player's paw
// can hold it. Grab and release arrive from the grabbing side (the paws) through Grab/Release; the actor
// side reads whether it is held and hears the release. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class Pickup : public Engine::Behaviour
{
public:
    // True while the left or the right paw holds it.
    bool CheckIsGrabbed() const { return _grabbedLeft || _grabbedRight; }
    bool IsGrabbable() const { return _isGrabbable; }
    void SetIsGrabbable(bool grabbable) { _isGrabbable = grabbable; }

    // The paw side: `left` picks the paw.
    void Grab(bool left);
    void Release(bool left);

    // The paw (left true) that grabbed or released it.
    Engine::Event<bool> OnGrab;
    Engine::Event<bool> OnUngrab;

private:
    bool _grabbedLeft = false;
    bool _grabbedRight = false;
    bool _isGrabbable = true;
};
