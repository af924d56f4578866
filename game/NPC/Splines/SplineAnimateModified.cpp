/*
 * Plays a pose along the splines of a container, joined end to end. Each tick adds to the elapsed
 * time, loop mode and easing turn that into a normalized time, and the path is evaluated there.
 * The pose is published through AnimatedPosition, AnimatedRotation and two update events; the
 * object's own transform is not written here. Duration and top speed are tied by the path's world
 * length: the method picks which one is given, and the other must be derived again whenever
 * length, easing or input changes.
 */
#include "NPC/Splines/SplineAnimateModified.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "NPC/Splines/NativeSplineUnsafe.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(SplineAnimateModified)

namespace
{
Engine::Vector3 AxisVector(SplineAxis axis)
{
    switch (axis)
    {
    case SplineAxis::XAxis:
        return {1, 0, 0};
    case SplineAxis::YAxis:
        return {0, 1, 0};
    case SplineAxis::ZAxis:
        return {0, 0, 1};
    case SplineAxis::NegativeXAxis:
        return {-1, 0, 0};
    case SplineAxis::NegativeYAxis:
        return {0, -1, 0};
    case SplineAxis::NegativeZAxis:
        return {0, 0, -1};
    }
    return {0, 0, 1};
}

// The line an axis lies on: X, Y or Z, whatever its sign.
int AxisLine(SplineAxis axis)
{
    // Works only while the enum values of an axis and its negative differ by a multiple of three.
    return static_cast<int>(axis) % 3;
}

// Maps 0 to 0 and 1 to 1. For t = 0.25, EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut 0.125.
// The steepest slope of all three curves is 2, which is why the duration and speed calculations
// double the length.
float Ease(float t, EasingMode easing)
{
    switch (easing)
    {
    case EasingMode::EaseIn:
        return t * t;
    case EasingMode::EaseOut:
        return t * (2.0f - t);
    case EasingMode::EaseInOut:
        return t <= 0.5f ? 2.0f * t * t : 4.0f * t - 2.0f * t * t - 1.0f;
    case EasingMode::None:
        break;
    }
    return t;
}

bool Finite(const Engine::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

SplineAnimateModified::~SplineAnimateModified() = default;

void SplineAnimateModified::Construct(PersistentUpdateService& persistentUpdateService)
{
    _persistentUpdateService = &persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(persistentUpdateService.CreateUpdateHandle(this));
}

// Duration and top speed are both stored, but the one the method does not use as input is
// overwritten by the first recalculation.
void SplineAnimateModified::Serialize(Engine::Archive& archive)
{
    archive.Field("m_Target", m_Target);
    archive.Field("m_PlayOnAwake", m_PlayOnAwake);
    archive.Field("m_LoopMode", m_LoopMode);
    archive.Field("m_Method", m_Method);
    archive.Field("m_Duration", m_Duration);
    archive.Field("m_MaxSpeed", m_MaxSpeed);
    archive.Field("m_EasingMode", m_EasingMode);
    archive.Field("m_AlignmentMode", m_AlignmentMode);
    archive.Field("m_ObjectForwardAxis", m_ObjectForwardAxis);
    archive.Field("m_ObjectUpAxis", m_ObjectUpAxis);
    archive.Field("m_StartOffset", m_StartOffset);
}

void SplineAnimateModified::Awake()
{
    RecalculateAnimationParameters();
    Restart(m_PlayOnAwake);
}

void SplineAnimateModified::OnEnable()
{
    // Spline changes go unheard while the component is disabled, so the length is measured again
    // before listening resumes.
    RecalculateAnimationParameters();
    // The handler ignores which spline changed, so any spline that reports a change triggers a
    // full recalculation here.
    _splineChanged = Platform::Spline::Changed().Subscribe(
        [this](const Platform::Spline&, int, Platform::Spline::Modification) { RecalculateAnimationParameters(); });
    if (PersistentUpdateService* service = _persistentUpdateService.Get(); service != nullptr && _updateHandle)
        service->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, false);
}

void SplineAnimateModified::OnDisable()
{
    _splineChanged.Reset();
    if (PersistentUpdateService* service = _persistentUpdateService.Get(); service != nullptr && _updateHandle)
        service->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

bool SplineAnimateModified::IsNullOrEmptyContainer() const
{
    const Platform::SplineContainer* container = m_Target.Get();
    if (container == nullptr || container->Splines().empty())
    {
        Engine::Log::Error("[SplineAnimateModified] {} ('{}')", k_EmptyContainerError, GetGameObject().GetName());
        return true;
    }
    return false;
}

// Continues from the current time. A finished Once run needs Restart, because Tick skips it while
// its normalized time is 1 or more.
void SplineAnimateModified::Play()
{
    if (IsNullOrEmptyContainer())
        return;
    m_Playing = true;
}

void SplineAnimateModified::Pause()
{
    m_Playing = false;
}

void SplineAnimateModified::Restart(bool autoplay)
{
    if (IsNullOrEmptyContainer())
        return;
    m_Playing = false;
    // Both times are reset together: the next tick derives the normalized time from the elapsed
    // one, but keeps the whole part of the old normalized value.
    m_NormalizedTime = 0.0f;
    m_ElapsedTime = 0.0f;
    UpdateTransform();
    SetDependentParameter();
    UpdateTransform();
    UpdateStartOffsetT();
    if (autoplay)
        m_Playing = true;
}

void SplineAnimateModified::SetDependentParameter()
{
    if (m_Method == Method::Speed)
        CalculateDuration();
    else if (m_Method == Method::Time)
        CalculateMaxSpeed();
}

// Lengths are taken in world space, so the container's scale counts. Starting from zero also
// prevents endless recursion: the two Calculate methods call back here only when the length is
// negative.
void SplineAnimateModified::RecalculateAnimationParameters()
{
    m_SplineLength = 0.0f;
    if (const Platform::SplineContainer* container = m_Target.Get())
    {
        const Engine::Matrix4x4 toWorld = container->GetTransform().LocalToWorldMatrix();
        for (const Platform::Spline& spline : container->Splines())
            if (spline.Count() > 0)
                m_SplineLength += NativeSplineUnsafe::CreateNativeSplineFast(spline, toWorld).Length();
    }
    switch (m_Method)
    {
    case Method::Time:
        CalculateMaxSpeed();
        break;
    case Method::Speed:
        CalculateDuration();
        break;
    default:
        Engine::Log::Error("[SplineAnimateModified] {} animation method is not supported!", static_cast<int>(m_Method));
        break;
    }
}

void SplineAnimateModified::CalculateDuration()
{
    if (m_SplineLength < 0.0f)
        RecalculateAnimationParameters();
    // Eased motion peaks at twice its average speed.
    const float length = m_EasingMode == EasingMode::None ? m_SplineLength : m_SplineLength * 2.0f;
    // 20 m at 4 m/s takes 5 s without easing and 10 s with it. At zero speed the duration is
    // infinite, and a Once run stays at its start.
    m_Duration = m_MaxSpeed > 0.0f ? length / m_MaxSpeed : std::numeric_limits<float>::infinity();
}

void SplineAnimateModified::CalculateMaxSpeed()
{
    if (m_SplineLength < 0.0f)
        RecalculateAnimationParameters();
    // The inverse of CalculateDuration: 20 m in 5 s gives 4 m/s, or a peak of 8 m/s when eased.
    const float length = m_EasingMode == EasingMode::None ? m_SplineLength : m_SplineLength * 2.0f;
    m_MaxSpeed = m_Duration > 0.0f ? length / m_Duration : 0.0f;
}

void SplineAnimateModified::UpdateStartOffsetT()
{
    // The path's parameter runs by arc length, so a fraction of the length is already a path parameter.
    m_StartOffsetT = std::clamp(m_StartOffset, 0.0f, 1.0f);
}

void SplineAnimateModified::SetDuration(float seconds)
{
    // Under the Speed method the duration is a result, so a value set here would be lost at the
    // next recalculation; the call is ignored. SetMaxSpeed does the same under Time.
    if (m_Method != Method::Time)
        return;
    m_Duration = std::max(0.0f, seconds);
    CalculateMaxSpeed();
}

void SplineAnimateModified::SetMaxSpeed(float metresPerSecond)
{
    if (m_Method != Method::Speed)
        return;
    m_MaxSpeed = std::max(0.0f, metresPerSecond);
    CalculateDuration();
}

// Publishes no pose; the new offset shows at the next UpdateTransform.
void SplineAnimateModified::SetStartOffset(float fraction)
{
    m_StartOffset = std::clamp(fraction, 0.0f, 1.0f);
    UpdateStartOffsetT();
}

void SplineAnimateModified::SetNormalizedTime(float value)
{
    m_NormalizedTime = value;
    const float d = m_Duration;
    if (m_LoopMode == LoopMode::PingPong && d > 0.0f)
    {
        // On the leg of the back-and-forth the animation is on now.
        const float legStart = std::floor(m_ElapsedTime / (2.0f * d)) * 2.0f * d;
        // With a duration of 4 and 14 s elapsed, the current round trip began at 8 and is 6 s old,
        // so the way back is on. A value of 0.25 then gives 8 + 8 - 1 = 15 s, which again reads as
        // 0.25, still on the way back.
        const bool back = std::fmod(m_ElapsedTime, 2.0f * d) > d;
        m_ElapsedTime = back ? legStart + 2.0f * d - value * d : legStart + value * d;
    }
    else
        m_ElapsedTime = value * d;
    UpdateTransform();
}

void SplineAnimateModified::SetElapsedTime(float seconds)
{
    m_ElapsedTime = seconds;
    // With a zero step no cycle can end, so a jump raises no Completed in the looping modes. A
    // Once run set to its duration or beyond does finish.
    UpdateNormalizedTime(0.0f);
    UpdateTransform();
}

void SplineAnimateModified::SetContainer(Platform::SplineContainer* container)
{
    m_Target = container;
    // A disabled component skips the measuring, since OnEnable does it anyway.
    if (IsEnabled() && container != nullptr && !container->Splines().empty())
        RecalculateAnimationParameters();
    UpdateStartOffsetT();
}

void SplineAnimateModified::SetObjectForwardAxis(SplineAxis axis)
{
    // Taking the other axis' direction swaps the two, so they stay perpendicular and LookRotation
    // gets a usable pair. With forward Z and up Y, asking for forward Y leaves up at Z; asking for
    // forward NegativeY is refused.
    if (axis == m_ObjectUpAxis)
    {
        m_ObjectUpAxis = m_ObjectForwardAxis;
        m_ObjectForwardAxis = axis;
        return;
    }
    if (AxisLine(axis) == AxisLine(m_ObjectUpAxis))
    {
        Engine::Log::Warning("[SplineAnimateModified] The forward axis cannot lie on the up axis' line");
        return;
    }
    m_ObjectForwardAxis = axis;
}

void SplineAnimateModified::SetObjectUpAxis(SplineAxis axis)
{
    // The same swap as in SetObjectForwardAxis, with the roles exchanged.
    if (axis == m_ObjectForwardAxis)
    {
        m_ObjectForwardAxis = m_ObjectUpAxis;
        m_ObjectUpAxis = axis;
        return;
    }
    if (AxisLine(axis) == AxisLine(m_ObjectForwardAxis))
    {
        Engine::Log::Warning("[SplineAnimateModified] The up axis cannot lie on the forward axis' line");
        return;
    }
    m_ObjectUpAxis = axis;
}

void SplineAnimateModified::Tick(float delta)
{
    if (!m_Playing || (m_LoopMode == LoopMode::Once && m_NormalizedTime >= 1.0f))
        return;
    UpdateNormalizedTime(delta);
    UpdateTransform();
}

void SplineAnimateModified::UpdateNormalizedTime(float delta)
{
    const float previous = m_ElapsedTime;
    m_ElapsedTime += delta;
    const float e = m_ElapsedTime;
    float d = m_Duration;
    float t = 0.0f;
    const bool easeIn = m_EasingMode == EasingMode::EaseIn || m_EasingMode == EasingMode::EaseInOut;
    // A cycle passed its end between the previous time and this one.
    auto cycleEnded = [&](float cycle) { return cycle > 0.0f && std::floor(previous / cycle) < std::floor(e / cycle); };
    switch (m_LoopMode)
    {
    case LoopMode::Once:
        // The cap at d makes the last step land exactly on 1 however long the frame was. A zero
        // duration finishes at once.
        t = d > 0.0f ? std::min(e, d) / d : 1.0f;
        break;
    case LoopMode::Loop:
        // The remainder drops whole turns, and the end is noticed by the turn count rising: with d
        // = 4, a step from 3.9 to 4.1 takes it from 0 to 1.
        t = d > 0.0f ? std::fmod(e, d) / d : 0.0f;
        m_EndReached = m_EndReached || cycleEnded(d);
        break;
    case LoopMode::LoopEaseInOnce:
        // The first pass is eased over the full duration and ends at twice its average speed.
        // Later passes take half the time at constant speed, so the motion goes on without a jump.
        // With d = 4, 2 s gives 0.5 squared, or 0.25, and 5 s gives 1 / 2 = 0.5.
        if (easeIn && e >= d)
            d *= 0.5f;
        t = d > 0.0f ? std::fmod(e, d) / d : 0.0f;
        if (easeIn && e < m_Duration)
            t = t * t;
        m_EndReached = m_EndReached || cycleEnded(d);
        break;
    case LoopMode::PingPong:
    {
        if (d > 0.0f)
        {
            // r is the time within one round trip, and t rises to 1 at d and falls back after it:
            // with d = 4, 6 s gives (4 - 2) / 4 = 0.5. Counting cycles of d rather than 2d reports
            // an end at both turning points.
            const float r = std::clamp(e - 2.0f * d * std::floor(e / (2.0f * d)), 0.0f, 2.0f * d);
            t = (d - std::fabs(r - d)) / d;
        }
        m_EndReached = m_EndReached || cycleEnded(d);
        break;
    }
    default:
        Engine::Log::Error("[SplineAnimateModified] {} animation loop mode is not supported!",
                           static_cast<int>(m_LoopMode));
        t = 0.0f;
        break;
    }
    // LoopEaseInOnce has already eased its first pass above; easing here would apply to it twice.
    if (m_LoopMode != LoopMode::LoopEaseInOnce)
        t = Ease(t, m_EasingMode);
    // Whole turns in the old value are kept: after a PingPong peak of 1.0, a t of 0.9 is stored as
    // 1.9, and UpdateTransform takes the fraction again. A t of exactly 0 clears the count.
    m_NormalizedTime = t == 0.0f ? 0.0f : std::floor(m_NormalizedTime) + t;
    if (m_LoopMode == LoopMode::Once && m_NormalizedTime >= 1.0f)
    {
        // Only marks the end here; UpdateTransform raises Completed once the final pose is out.
        m_EndReached = true;
        m_Playing = false;
    }
}

// The target must exist and hold at least one spline, which UpdateTransform checks first. Lengths
// are measured anew on each call, so a moved or rescaled container takes effect at once, at the
// price of building a copy of each non-empty spline.
void SplineAnimateModified::EvaluatePath(float s, Engine::Vector3& position, Engine::Vector3& tangent,
                                         Engine::Vector3& up) const
{
    const Platform::SplineContainer& container = *m_Target.Get();
    const Engine::Transform& transform = container.GetTransform();
    const auto& splines = container.Splines();
    // The splines are joined end to end by their world lengths.
    std::vector<float> lengths;
    float total = 0.0f;
    const Engine::Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    for (const Platform::Spline& spline : splines)
    {
        const float length =
            spline.Count() > 0 ? NativeSplineUnsafe::CreateNativeSplineFast(spline, toWorld).Length() : 0.0f;
        lengths.push_back(length);
        total += length;
    }
    float distance = std::clamp(s, 0.0f, 1.0f) * total;
    size_t index = 0;
    // With lengths 4 and 6, s = 0.7 is 7 along the path: the first spline is passed and 3 remain,
    // so t is 0.5 on the second. The walk stops at the last spline even if rounding leaves a
    // little too much.
    while (index + 1 < splines.size() && distance > lengths[index])
    {
        distance -= lengths[index];
        ++index;
    }
    const Platform::Spline& spline = splines[index];
    const float t = lengths[index] > 0.0f ? std::clamp(distance / lengths[index], 0.0f, 1.0f) : 0.0f;
    position = transform.TransformPoint(spline.EvaluatePosition(t));
    tangent = transform.TransformDirection(spline.EvaluateTangent(t));
    up = transform.TransformDirection(spline.EvaluateUp(t));
}

void SplineAnimateModified::UpdateTransform()
{
    if (m_Target.Get() == nullptr || m_Target->Splines().empty())
        return;
    // 0.8 plus an offset of 0.5 wraps to 0.3. A whole sum such as 1.0 or 2.0 is clamped to 1
    // instead, as the remainder would throw the pose back to the start.
    float s = m_NormalizedTime + m_StartOffsetT;
    // The end of the path stays at the end; only a passed whole turn wraps.
    if (s != std::floor(s))
        s = std::fmod(s, 1.0f);
    else
        s = std::clamp(s, 0.0f, 1.0f);
    Engine::Vector3 position;
    Engine::Vector3 tangent;
    Engine::Vector3 up;
    EvaluatePath(s, position, tangent, up);
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Listeners still receive a rotation, namely the object's current one, while AnimatedRotation
    // keeps its old value.
    if (m_AlignmentMode == AlignmentMode::None)
        rotation = GetTransform().GetRotation();
    else
    {
        Engine::Vector3 forward{0, 0, 1};
        Engine::Vector3 upward{0, 1, 0};
        if (m_AlignmentMode == AlignmentMode::SplineObject)
        {
            forward = m_Target->GetTransform().GetRotation() * Engine::Vector3(0, 0, 1);
            upward = m_Target->GetTransform().GetRotation() * Engine::Vector3(0, 1, 0);
        }
        else if (m_AlignmentMode == AlignmentMode::SplineElement)
        {
            // Where the tangent vanishes there is no direction to face, so it is taken 0.01
            // further along, or 0.01 back at the end of the path. Position and up vector stay
            // those of the original point.
            if (Engine::SqrMagnitude(tangent) <= std::numeric_limits<float>::min())
            {
                Engine::Vector3 p;
                Engine::Vector3 u;
                EvaluatePath(s < 1.0f ? std::min(s + 0.01f, 1.0f) : s - 0.01f, p, tangent, u);
            }
            forward = Engine::Normalize(tangent);
            upward = up;
        }
        else if (m_AlignmentMode != AlignmentMode::World)
            Engine::Log::Error("[SplineAnimateModified] {} animation alignment mode is not supported!",
                               static_cast<int>(m_AlignmentMode));
        // The check keeps NaN and infinite vectors out of LookRotation. The inverse term first
        // brings the object's chosen axes onto Z and Y; with forward Z and up Y it changes
        // nothing, and with forward X the object's X axis ends up along the path.
        if (Finite(forward) && Finite(upward))
            rotation =
                Engine::LookRotation(forward, upward) *
                Engine::Inverse(Engine::LookRotation(AxisVector(m_ObjectForwardAxis), AxisVector(m_ObjectUpAxis)));
        else
            Engine::Log::Error("[SplineAnimateModified] Invalid forward or up vector on '{}'",
                               GetGameObject().GetName());
    }
    // Stored before the events, so a listener reading the fields finds the pose it is being told
    // about.
    AnimatedPosition = position;
    if (m_AlignmentMode != AlignmentMode::None)
        AnimatedRotation = rotation;
    onUpdated.Invoke(position, rotation);
    Updated.Invoke(position, rotation);
    if (m_EndReached)
    {
        // Cleared before the call, because a Completed listener may call Restart, which comes
        // through here again and would otherwise raise Completed once more.
        m_EndReached = false;
        Completed.Invoke();
    }
}
