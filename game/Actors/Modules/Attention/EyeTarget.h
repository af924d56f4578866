#pragma once
// Something worth looking at: the look point is a child "RealTarget" that jitters within `_maxOffset` of
// the object's origin, so gazes resting on it do not freeze. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

namespace Velmora::Actors
{

class EyeTarget final : public Engine::Behaviour
{
public:
    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

    // Moves the look point to a random spot exactly `_maxOffset` from the origin and answers it.
    Engine::Transform* GetRandomPoint();
    Engine::Transform* RealTarget() const { return _realTarget.Get(); }
    float MaxOffset() const { return _maxOffset; }

private:
    float _maxOffset = 0.05f;
    Engine::Ref<Engine::Transform> _realTarget;
};

} // namespace Velmora::Actors
