#pragma once
// Pins the actor's hands to target transforms through the animator's hand IK goals, with weights the
// states set; a hand without a target is left alone. Works only while the body is seen. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}
struct ColorCullingEvent;

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
} // namespace Velmora::Actors

class HandsIKModule final : public Velmora::Actors::ActorModuleOf<HandsIKModule>
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::BodyReferencesModule& bodyReferences);
    void InitializeModule() override {}
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    float LeftHandPositionWeight = 0.0f;
    float LeftHandRotationWeight = 0.0f;
    float RightHandPositionWeight = 0.0f;
    float RightHandRotationWeight = 0.0f;

    // No target frees the hand at once: its goal weights drop to 0 without a fade.
    void SetLeftHandTarget(Engine::Transform* target);
    void SetRightHandTarget(Engine::Transform* target);
    void SetWeightToAll(float weight);

    void OnCullingStateChanged(const ColorCullingEvent& e);
    bool IsAttached() const { return _attached; }
    // One IK pass.
    void ApplyIK();

private:
    Engine::Ref<Engine::Transform> _leftHandTarget;
    Engine::Ref<Engine::Transform> _rightHandTarget;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Engine::ScopedConnection _cullingConnection;
    Engine::ScopedConnection _ikConnection;
    bool _attached = false;
};
