#pragma once
// A grabbable object. For now it carries what the bird's animation reads of it, the clip names that replace
// the paw's "Grab" and "Hit" clips while it is held (empty: the controller's own clip); holding, dropping,
// outlines and respawn come with the grab system. Main thread only.

#include "engine/core/Behaviour.h"

#include <string>

class Pickup : public Engine::Behaviour
{
public:
    // Asset paths of clips ("animations/..."); empty for none.
    std::string GrabAnimationClip;
    std::string AttackAnimationClip;

    void Serialize(Engine::Archive& archive) override;
};
