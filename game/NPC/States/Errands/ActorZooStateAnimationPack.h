#pragma once
// A pooled actor's animation pack: its enter, idle and exit animator states and its single steps, all
// named in scene data ("NONE" for no state).

#include "Actors/Modules/Animator/ActorStateAnimationPack.h"
#include "NPC/States/Errands/ActorZooStateAnimation.h"

#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

namespace Velmora::Zoo::Actors
{

class ActorZooStateAnimationPack final : public Velmora::Actors::ActorStateAnimationPack
{
public:
    std::string EnterState() const override { return _enterState; }
    std::string IdleState() const override { return _idleState; }
    std::string ExitState() const override { return _exitState; }
    int ChildCount() const override { return static_cast<int>(_animations.size()); }
    Velmora::Actors::ActorStateAnimationBase& Child(int index) override
    {
        return _animations[static_cast<size_t>(index)];
    }

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("_enterState", _enterState);
        archive.Field("_idleState", _idleState);
        archive.Field("_exitState", _exitState);
        archive.Field("_animations", _animations);
    }

private:
    std::string _enterState = Velmora::Actors::ActorStateAnimation::None;
    std::string _idleState = Velmora::Actors::ActorStateAnimation::None;
    std::string _exitState = Velmora::Actors::ActorStateAnimation::None;
    std::vector<ActorZooStateAnimation> _animations;
};

} // namespace Velmora::Zoo::Actors
