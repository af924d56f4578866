#pragma once
// Decides what the actor looks at and hands it to the head IK and the eyes: a look point ("AttentionTarget") that rides
// on the current target, or stays where a position look put it; a timed look ends by itself in real
// time. Objects the bird grabs that carry an EyeTarget hold the eyes open and soften the head's turn.
// Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <map>

namespace Engine
{
class Transform;
}
struct ColorCullingEvent;
class GripBase;
class HandsGrabber;
enum class HandType;

namespace Velmora::Zoo::Actors
{
class IPlayerAreaSensor;
}

namespace Velmora::Actors
{

class BodyReferencesModule;
class EyeTarget;
class EyesModule;
class HeadIKModule;

class AttentionModule final : public ActorModuleOf<AttentionModule>
{
public:
    ~AttentionModule() override;

    // The eyes, the bird's grabber and the player sensor are optional: an actor may lack them.
    void Construct(HeadIKModule& headIKModule, EyesModule* eyesModule, BodyReferencesModule* bodyReferences = nullptr,
                   HandsGrabber* handsGrabber = nullptr,
                   Velmora::Zoo::Actors::IPlayerAreaSensor* pedestrianSensor = nullptr);
    void Awake() override;
    void InitializeModule() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // `duration` above 0: the look ends after that many real seconds.
    void SetTarget(Engine::Transform* target, float duration = -1.0f, bool changeParent = true);
    void SetTarget(const Engine::Vector3& targetPosition, float duration = -1.0f);
    void ResetAttention() { SetTarget(nullptr, -1.0f, true); }

    Engine::Transform* Target() const { return _target.Get(); }
    Engine::Transform* LookPoint() const { return _internalTarget.Get(); }
    float AttentionTimer() const { return _attentionTimer; }
    // The eye target of what the bird holds in that hand, or null.
    EyeTarget* HandTarget(HandType hand) const;

    void OnEndGrab(GripBase* grip, HandType hand);
    void OnEndUngrab(GripBase* grip, HandType hand);
    // Puts the look point back on the target (the bird came near, the body came into view).
    void RefreshLookPoint();
    void OnCullingStateChanged(const ColorCullingEvent& e);

private:
    void UpdateAttentionParameters();

    float _ikWeight = 0.5f;
    float _attentionPeriodMin = 1.0f;
    float _attentionPeriodMax = 5.0f;
    std::map<HandType, Engine::Ref<EyeTarget>> _handTargets;
    float _attentionTimer = 0.0f;
    Engine::Ref<EyeTarget> _camera;
    BodyReferencesModule* _bodyReferences = nullptr;
    Engine::Ref<HandsGrabber> _handsGrabber;
    Engine::InterfaceRef<Velmora::Zoo::Actors::IPlayerAreaSensor> _pedestrianSensor;
    Engine::ScopedConnection _cullingConnection;
    Engine::ScopedConnection _sensorConnection;
    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _ungrabConnection;

    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::Transform> _internalTarget;
    Engine::Tween _attentionTween;
    HeadIKModule* _headIKModule = nullptr;
    EyesModule* _eyesModule = nullptr;
};

} // namespace Velmora::Actors
