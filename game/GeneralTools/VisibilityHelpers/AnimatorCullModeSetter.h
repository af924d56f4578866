#pragma once
// Lets the animator on its object stop altogether while none of its renderers is seen: a second of game
// time after the object starts, so that the first poses and whatever the scene starts with have played,
// the animator's culling mode becomes complete culling. For animated things that keep their place: off
// screen they neither pose nor move, root motion included, until they are seen again. Needs an animator
// on the same object. A component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine
{
class Animator;
}

class AnimatorCullModeSetter final : public Engine::Behaviour
{
public:
    static constexpr float Delay = 1.0f; // seconds of game time after Start

    void Awake() override;
    void Start() override;

private:
    Engine::Routine SetAfterDelay();

    Engine::Ref<Engine::Animator> _animator;
};
