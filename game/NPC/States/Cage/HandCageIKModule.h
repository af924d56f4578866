#pragma once
// Places both hands of an actor on the bars of a cage in front of it through the animator's IK goals, relative to
// a held point, fading the grip in and out; each hand's weight falls off as the animated hand strays from its
// grip, so a hand only holds on while the animation keeps it near the bars. Runs in the animator's IK pass; main
// thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}
namespace Velmora::Actors
{
class AnimatorModule;
}

namespace Velmora::Zoo::Actors
{

class HandCageIKModule final : public Velmora::Actors::ActorModuleOf<HandCageIKModule>
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule);
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void BeginIK(Engine::Transform* point);
    void EndIK() { _isEnabled = false; }
    // One IK pass stepped by `dt` seconds.
    void Step(float dt);

    // 1 up to the range's near end (metres), falling linearly to 0 at its far end, 0 beyond.
    static float Falloff(float distance, const Engine::Vector2& distanceRange);
    // A hand's goal weight from its grip offset and the animated hand, both in the held point's space: sideways
    // distance counts both ways, the forward distance only short of the grip, the height only above it.
    static float HandWeight(const Engine::Vector3& offset, const Engine::Vector3& hand,
                            const Engine::Vector2& distanceRange, float weightLerp);

    float WeightLerp() const { return _weightLerp; }
    bool IsEnabledIK() const { return _isEnabled; }
    Engine::Transform* Origin() const { return _origin.Get(); }

private:
    void OnAnimatorIKAction(int layerIndex);
    void PlaceHand(bool left);

    Engine::Vector3 _leftOffset{0.0f};
    Engine::Vector3 _rightOffset{0.0f};
    // Degrees.
    Engine::Vector3 _leftRotationOffset{0.0f};
    Engine::Vector3 _rightRotationOffset{0.0f};
    Engine::Vector2 _distanceRange{0.06f, 0.2f};
    // Seconds.
    float _weightLerpDuration = 0.5f;
    float _weightLerp = 0.0f;
    Engine::Ref<Engine::Transform> _origin;
    bool _isEnabled = false;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Engine::ScopedConnection _ikConnection;
};

} // namespace Velmora::Zoo::Actors
