#pragma once
// An actor's part in the hand-held shocker: the skeleton renderer shown through the body while the actor is
// shocked, and the shocked mark. No work of its own; the shocker switches it. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"

namespace Engine
{
class SkinnedMeshRenderer;
}

namespace Velmora::Actors
{

class ShockerModule final : public ActorModuleOf<ShockerModule>
{
public:
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;

    void SetShockOn();
    void SetShockOff();

    bool IsShocked() const { return _isShocked; }
    Engine::SkinnedMeshRenderer* SkeletonRenderer() const { return _skeletonRenderer.Get(); }

private:
    // Its object is the visible skeleton, off by default.
    Engine::Ref<Engine::SkinnedMeshRenderer> _skeletonRenderer;
    bool _isShocked = false;
};

} // namespace Velmora::Actors
