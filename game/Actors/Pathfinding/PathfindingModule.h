#pragma once
// The simpler way to walk an actor: drives the platform's own path-following agent on the actor
// (AIPathModified, with its destination setter) and reports arrival. Actors that walk with the
// locomotion animator use their PathCalculator instead. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}
namespace Platform
{
class AIDestinationSetter;
}
class AIPathModified;

class PathfindingModule final : public Velmora::Actors::ActorModuleOf<PathfindingModule>
{
public:
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // The agent follows `target` and searches a path to it at once.
    void SetTarget(Engine::Transform& target);
    // The agent heads for a fixed point (no target followed) and searches a path to it at once.
    void SetTargetPosition(const Engine::Vector3& point);
    void Move();
    void Stop();
    void SetSpeed(float speed);
    // Searches a path unless a search is under way.
    void UpdatePath();

    Engine::Event<> OnDestinationReached;

private:
    void OnAgentDestinationReached();

    Engine::Ref<Platform::AIDestinationSetter> _aiDestinationSetter;
    Engine::Ref<AIPathModified> _aiPath;
    Engine::ScopedConnection _reachedConnection;
};
