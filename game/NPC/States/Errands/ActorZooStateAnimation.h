#pragma once
// A pooled actor's single animation step, its animator state named in scene data.

#include "Actors/Modules/Animator/ActorStateAnimation.h"

#include "engine/serialization/Archive.h"

#include <string>

namespace Velmora::Zoo::Actors
{

class ActorZooStateAnimation final : public Velmora::Actors::ActorStateAnimation
{
public:
    ActorZooStateAnimation() = default;
    explicit ActorZooStateAnimation(std::string state) : _state(std::move(state)) {}

    std::string State() const override { return _state; }
    void Serialize(Engine::Archive& archive) { archive.Field("_state", _state); }

private:
    std::string _state = None;
};

} // namespace Velmora::Zoo::Actors
