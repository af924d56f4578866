#pragma once
// A grabbable object. For now it carries what the bird's animation reads of it (the clip names that replace
// the paw's "Grab" and "Hit" clips while it is held; empty: the controller's own clip) and what actors need
// of a held body part: grab and release arrive from the paws through Grab/Release, the holder side reads
// whether it is held and hears the release. Dropping, outlines and respawn come with the grab system.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <string>

class Pickup : public Engine::Behaviour
{
public:
    // Asset paths of clips ("animations/..."); empty for none.
    std::string GrabAnimationClip;
    std::string AttackAnimationClip;
    // While set, the paw may pull it in (a knocked-out actor's limbs).
    bool IsAttractable = false;

    void Serialize(Engine::Archive& archive) override;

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
