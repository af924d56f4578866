#pragma once
// A pooled actor's handle: places it at a spawn point and sends it on its errands, or switches it off so
// the pool can hand it out again. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

class RagdollModule;

namespace Engine
{
class Transform;
}

namespace Velmora::Actors
{
class AnimatorModule;
class StateMachineModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorPersonality;

class ActorZoo final : public Velmora::Actors::ActorModuleOf<ActorZoo>
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule, ActorPersonality& personality,
                   Velmora::Actors::StateMachineModule& stateMachineModule, RagdollModule& ragdollModule)
    {
        _animatorModule = &animatorModule;
        _personality = &personality;
        _stateMachineModule = &stateMachineModule;
        _ragdollModule = &ragdollModule;
    }
    void InitializeModule() override {}
    void Serialize(Engine::Archive&) override {}

    void Spawn(const Engine::Transform& spawnPoint);
    void Despawn();

    Velmora::Actors::AnimatorModule* AnimatorModule() const { return _animatorModule; }
    ActorPersonality* Personality() const { return _personality; }
    Velmora::Actors::StateMachineModule* StateMachine() const { return _stateMachineModule; }
    ::RagdollModule* Ragdoll() const { return _ragdollModule; }

private:
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    ActorPersonality* _personality = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachineModule = nullptr;
    ::RagdollModule* _ragdollModule = nullptr;
};

} // namespace Velmora::Zoo::Actors
