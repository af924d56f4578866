/*
 * Holds one actor's gaze target, its force-open and force-closed flags and its blink timing, along
 * with the handles that tie it to late updates, culling events and a blink routine. Construct
 * receives the body, the face and the tick service it works with. The target and the force-open
 * flag are plain stored values that callers may change at any moment, and nothing moves at the
 * time of the call.
 */
#pragma once
// Aims the actor's two eye bones at a target within limits, smoothly, late in every frame, and blinks at
// random intervals; both only while the body is seen. Knock-outs hold the eyes shut. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

#include <map>
#include <memory>

namespace Engine
{
class Transform;
}
struct ColorCullingEvent;
class PersistentUpdateService;

namespace Velmora::Actors
{

class BodyReferencesModule;
class FaceBlendshapesModule;

class EyesModule final : public ActorModuleOf<EyesModule>
{
public:
    ~EyesModule() override;

    // Takes references, so all three must exist when this is called; the module borrows them and
    // owns none.
    void Construct(BodyReferencesModule& bodyReferences, FaceBlendshapesModule& faceBlendshapes,
                   PersistentUpdateService& persistentUpdateService);
    void InitializeModule() override {}
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // Null clears the target. The Ref does not keep the transform alive, so Target() can also
    // return null once the transform is gone.
    void SetTarget(Engine::Transform* target) { _target = target; }
    Engine::Transform* Target() const { return _target.Get(); }
    // Leaves _forceClosed as it is; the two flags are separate.
    void SetForceOpen(bool open) { _forceOpen = open; }
    bool IsForcedOpen() const { return _forceOpen; }
    bool IsForcedClosed() const { return _forceClosed; }
    void ToggleForceEyesClose(bool close);
    void Blink();
    Engine::Routine BlinkCoroutine();
    void LateTick(float delta);
    // Takes the eye by reference, so the caller must have found the bone first.
    void UpdateEye(Engine::Transform& eye, float delta);
    void ResetEyesDirection();
    void OnCullingStateChanged(const ColorCullingEvent& e);
    bool IsUpdateRegistered() const { return _isUpdateRegistered; }

private:
    float _eyeDirectionCoef = 1.0f;
    float _lerpSpeed = 1.0f;
    Engine::Vector3 _rotationOffset{0.0f};
    Engine::Vector3 _rotationMin{0.0f};
    Engine::Vector3 _rotationMax{0.0f};
    float _blinkTime = 0.2f;
    // With the defaults, even the shortest period, 0.5, is longer than _blinkTime, 0.2.
    float _blinkPeriodMin = 0.5f;
    float _blinkPeriodMax = 10.0f;
    bool _forceOpen = false;
    bool _forceClosed = false;
    Engine::Ref<Engine::Transform> _target;
    bool _setupTargetAtStart = false; // look at the main camera when no target was set
    // The keys are plain pointers that own nothing, so an entry does not show that its transform
    // still exists.
    std::map<Engine::Transform*, Engine::Quaternion> _rotations;
    Engine::Vector3 _eyesAveragePoint{0.0f};
    Engine::Sequence _blinkAnim;
    bool _isUpdateRegistered = false;
    Engine::RoutineHandle _blinkCoroutine;
    BodyReferencesModule* _bodyReferences = nullptr;
    FaceBlendshapesModule* _faceBlendshapesModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Engine::ScopedConnection _cullingConnection;
};

} // namespace Velmora::Actors
