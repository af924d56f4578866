#pragma once
// A spline follower: holds a world-space copy of one container's spline and, while active, a record in the
// SplineEvaluateSystem that advances it each frame. It moves nothing itself; its owner reads the last valid
// pose and applies it. Owned by its game object; main thread only.

#include "GeneralTools/StaticList/StaticListElement.h"
#include "NPC/Splines/NativeSplinePointData.h"
#include "NPC/Splines/SplineModes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

namespace Platform
{
class SplineContainer;
}

class SplineEvaluateSystem;

class SplinePoint final : public Engine::Behaviour, public StaticListElement, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IDisposable>;

    ~SplinePoint() override;

    void Construct(SplineEvaluateSystem& splineEvaluateSystem);
    void Serialize(Engine::Archive& archive) override;

    // Copies the container's first spline in world space and restarts the run; does not (un)register.
    // `offset` is a fraction of the spline, `xOffset` metres to the right.
    void Initialize(Platform::SplineContainer& container, float offset, float xOffset);
    void Reinitialize(float offset, float xOffset);
    // Joins the job (resuming the stopped run) at the next scheduling; refused without a spline copy.
    void Activate();
    void Deactivate();

    bool IsRegistered() const { return _registered; }
    bool IsValid();
    Engine::Vector3 LastValidPosition();
    Engine::Quaternion LastValidQuaternion();
    void LastValidTransform(Engine::Vector3& position, Engine::Quaternion& rotation);
    // True once a single run has reached 99 % of the spline.
    bool IsCompleted();
    float LastNormalizedTime() const { return _lastNormalizedTime; }
    NativeSplinePointData NativeData();
    NativeSplineUnsafe NativeSpline() const { return _nativeSpline; }
    float Duration() const { return _duration; }
    Platform::SplineContainer* Container() const { return _container.Get(); }

    void OnDisable() override;
    void OnDestroy() override;
    void Dispose() override;

    bool _debug = false;
    LoopMode loopMode = LoopMode::Loop;
    EasingMode easingMode = EasingMode::None;
    AlignmentMode alignmentMode = AlignmentMode::None;
    // Metres per second.
    float maxSpeed = 2.0f;

private:
    // Copies a valid record's evaluation into the caches.
    void Refresh();
    const NativeSplinePointData* FindRecord();

    Engine::Ref<SplineEvaluateSystem> _splineEvaluateSystem;
    bool _registered = false;
    // Initialize ran while registered: the record belongs to the previous run.
    bool _restarted = false;
    NativeSplineUnsafe _nativeSpline;
    Engine::Ref<Platform::SplineContainer> _container;
    float _offset = 0.0f;
    float _xOffset = 0.0f;
    float _duration = 0.0f;
    Engine::Vector3 _lastValidPosition{0.0f};
    Engine::Quaternion _lastValidRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _lastElapsedTime = 0.0f;
    float _lastNormalizedTime = 0.0f;
};
