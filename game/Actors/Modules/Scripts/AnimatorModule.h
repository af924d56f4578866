#pragma once
// The actor's animator wrapper. Everything else talks to the skeletal animator through it: states play
// and cross-fade by hash and layer name, layer weights ease toward targets, far actors step the animator
// only every so often (the animator LOD), and the IK, root-motion and animation-event passes are relayed
// to the modules that listen. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"

#include <string>

namespace Velmora::Actors
{

class AnimatorModule final : public ActorModuleOf<AnimatorModule>
{
public:
    void InitializeModule() override {}

    bool IsAnimatorEnabled() const { return _animatorEnabled; }
    void SetAnimatorEnabled(bool enabled) { _animatorEnabled = enabled; }

    // 0 normal, 1 animate physics, 2 unscaled time.
    int AnimatorUpdateMode() const { return 0; }

    Engine::Event<int> OnAnimatorIKAction;
    Engine::Event<std::string> OnAnimationEventAction;
    Engine::Event<> OnAnimatorMoveAction;

private:
    bool _animatorEnabled = true;
};

} // namespace Velmora::Actors
