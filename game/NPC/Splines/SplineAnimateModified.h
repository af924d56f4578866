#pragma once
// Animates a point along all splines of a container (joined end to end) by duration or by speed, with the
// follower's loop, easing and alignment modes. It moves nothing itself: the animated pose is published in
// AnimatedPosition and AnimatedRotation and raised through onUpdated, Updated and Completed for what the
// scene wires to it. Ticks in the tick service's low-priority frame pass while enabled. Main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "NPC/Splines/SplineModes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

#include <memory>

namespace Platform
{
class SplineContainer;
}

class PersistentUpdateService;

class SplineAnimateModified final : public Engine::Behaviour
{
public:
    enum class Method : int32_t
    {
        Time = 0,
        Speed = 1,
    };

    ~SplineAnimateModified() override;

    void Construct(PersistentUpdateService& persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Pause();
    void Restart(bool autoplay);
    // `delta`: game seconds since the previous call.
    void Tick(float delta);
    void RecalculateAnimationParameters();

    bool IsPlaying() const { return m_Playing; }
    float Duration() const { return m_Duration; }
    // Only in Time mode: clamped to >= 0, the maximum speed follows.
    void SetDuration(float seconds);
    float MaxSpeed() const { return m_MaxSpeed; }
    // Only in Speed mode: clamped to >= 0, the duration follows.
    void SetMaxSpeed(float metresPerSecond);
    float StartOffset() const { return m_StartOffset; }
    void SetStartOffset(float fraction);
    float StartOffsetT() const { return m_StartOffsetT; }
    float NormalizedTime() const { return m_NormalizedTime; }
    void SetNormalizedTime(float value);
    float ElapsedTime() const { return m_ElapsedTime; }
    void SetElapsedTime(float seconds);
    Platform::SplineContainer* Container() const { return m_Target.Get(); }
    void SetContainer(Platform::SplineContainer* container);
    SplineAxis ObjectForwardAxis() const { return m_ObjectForwardAxis; }
    SplineAxis ObjectUpAxis() const { return m_ObjectUpAxis; }
    // Setting one axis to the other's value swaps them; an axis on the other's line is refused.
    void SetObjectForwardAxis(SplineAxis axis);
    void SetObjectUpAxis(SplineAxis axis);
    // Metres, of the path over all splines in world space; -1 until computed.
    float SplineLength() const { return m_SplineLength; }

    Engine::Vector3 AnimatedPosition{0.0f};
    Engine::Quaternion AnimatedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Event<const Engine::Vector3&, const Engine::Quaternion&> onUpdated;
    Engine::Event<const Engine::Vector3&, const Engine::Quaternion&> Updated;
    Engine::Event<> Completed;

    Engine::Ref<Platform::SplineContainer> m_Target;
    bool m_PlayOnAwake = true;
    LoopMode m_LoopMode = LoopMode::Loop;
    Method m_Method = Method::Time;
    // Seconds.
    float m_Duration = 1.0f;
    // Metres per second.
    float m_MaxSpeed = 10.0f;
    EasingMode m_EasingMode = EasingMode::None;
    AlignmentMode m_AlignmentMode = AlignmentMode::SplineElement;
    SplineAxis m_ObjectForwardAxis = SplineAxis::ZAxis;
    SplineAxis m_ObjectUpAxis = SplineAxis::YAxis;
    // Fraction of the path, 0..1.
    float m_StartOffset = 0.0f;

    static constexpr const char* k_EmptyContainerError =
        "SplineAnimateModified does not have a valid SplineContainer set.";

private:
    bool IsNullOrEmptyContainer() const;
    void CalculateDuration();
    void CalculateMaxSpeed();
    void UpdateStartOffsetT();
    void UpdateNormalizedTime(float delta);
    void UpdateTransform();
    // World-space position, tangent (not normalised) and up of the joined path at s in [0, 1].
    void EvaluatePath(float s, Engine::Vector3& position, Engine::Vector3& tangent, Engine::Vector3& up) const;
    void SetDependentParameter();

    Engine::Ref<PersistentUpdateService> _persistentUpdateService;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Engine::ScopedConnection _splineChanged;
    float m_StartOffsetT = 0.0f;
    float m_SplineLength = -1.0f;
    bool m_Playing = false;
    float m_NormalizedTime = 0.0f;
    float m_ElapsedTime = 0.0f;
    bool m_EndReached = false;
};
