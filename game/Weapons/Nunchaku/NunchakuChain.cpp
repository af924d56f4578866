/*
 * Rebuilds the chain's pose from the two handles each frame, keeping no simulation state between
 * frames. Layout derives a quadratic curve from the handles' positions and directions, samples it
 * into a table of arc lengths, and uses that table to place, turn and stretch each link. The table
 * is needed because equal steps of the curve parameter are not equal distances.
 */
#include "Weapons/Nunchaku/NunchakuChain.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(NunchakuChain)

using Engine::Vector3;

void NunchakuChain::Serialize(Engine::Archive& archive)
{
    archive.Field("HandleA", _handleA);
    archive.Field("HandleB", _handleB);
    archive.Field("ChainLinks", _chainLinks);
    archive.Field("CurveHeight", _curveHeight);
    archive.Field("CurveAxis", _curveAxis);
    archive.Field("RotationOffsetEuler", _rotationOffsetEuler);
    archive.Field("AlternateRotationOffsetEuler", _alternateRotationOffsetEuler);
    archive.Field("ScaleAxis", _scaleAxis);
    archive.Field("BaseLength", _baseLength);
    archive.Field("MinScale", _minScale);
}

void NunchakuChain::Awake()
{
    // Room for the starting point plus one entry per step, so refilling the table does not
    // reallocate.
    _arcLengths.reserve(CurveResolution + 1);
    _tValues.reserve(CurveResolution + 1);
}

void NunchakuChain::LateUpdate()
{
    Layout();
}

Vector3 NunchakuChain::GetBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

Vector3 NunchakuChain::GetBezierTangent(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    return (p1 - p0) * (2.0f * (1.0f - t)) + (p2 - p1) * (2.0f * t);
}

float NunchakuChain::FindTAtLength(float targetLength, const std::vector<float>& arcLengths,
                                   const std::vector<float>& tValues)
{
    // Finds the first segment ending at or beyond the target and interpolates within it. With
    // lengths {0, 1, 3} and parameters {0, 0.5, 1}, a target of 2 lies halfway through the second
    // segment and gives 0.75. A zero-length segment returns its starting parameter instead of
    // dividing by zero.
    for (size_t i = 0; i + 1 < arcLengths.size(); ++i)
    {
        if (targetLength > arcLengths[i + 1])
            continue;
        const float span = arcLengths[i + 1] - arcLengths[i];
        const float u = span == 0.0f ? 0.0f : std::clamp((targetLength - arcLengths[i]) / span, 0.0f, 1.0f);
        return tValues[i] + (tValues[i + 1] - tValues[i]) * u;
    }
    return 1.0f;
}

void NunchakuChain::Layout()
{
    Engine::Transform* handleA = _handleA.Get();
    Engine::Transform* handleB = _handleB.Get();
    if (handleA == nullptr || handleB == nullptr || _chainLinks.empty())
        return;

    const Vector3 pA = handleA->GetPosition();
    const Vector3 pB = handleB->GetPosition();
    const Vector3 toB = pB - pA;
    const float distance = Engine::Magnitude(toB);
    const Vector3 d = distance > Engine::NormalizeEpsilon ? toB / distance : Vector3(0.0f);

    const Vector3 axisSum = (handleA->TransformVector(_curveAxis) + handleB->TransformVector(_curveAxis)) * 0.5f;
    const float axisLength = Engine::Magnitude(axisSum);
    const Vector3 n = axisLength > Engine::NormalizeEpsilon ? axisSum / axisLength : Vector3(0.0f);

    // Each handle adds up to one half: A when its up points towards B, B when its up points
    // towards A. Facing each other gives 1 and no sag; both pointing the same way cancel to 0 and
    // give full sag.
    const float straightness = (Engine::Dot(handleA->Up(), d) - Engine::Dot(handleB->Up(), d)) * 0.5f;
    const float sag = 1.0f - std::clamp(straightness, 0.0f, 1.0f);
    // The curve reaches only half of the control point's offset: at full sag a height of 0.2 bows
    // the middle by 0.1.
    const Vector3 c = (pA + pB) * 0.5f + n * (_curveHeight * sag);

    _arcLengths.clear();
    _tValues.clear();
    _arcLengths.push_back(0.0f);
    _tValues.push_back(0.0f);
    float total = 0.0f;
    Vector3 previous = pA;
    for (int i = 1; i <= CurveResolution; ++i)
    {
        const float t = static_cast<float>(i) / CurveResolution;
        const Vector3 point = GetBezierPoint(t, pA, c, pB);
        total += Engine::Distance(previous, point);
        previous = point;
        _arcLengths.push_back(total);
        _tValues.push_back(t);
    }

    const int count = static_cast<int>(_chainLinks.size());
    const float spacing = total / count;
    const float stretch = std::max(spacing / _baseLength, _minScale);
    // Stretches along _scaleAxis only. With the default settings, a 0.6 curve and 4 links, spacing
    // is 0.15, stretch 1.5 and scale (1, 1, 1.5); a spacing of 0.05 is held at 1.
    const Vector3 scale = Vector3(_minScale) + _scaleAxis * (stretch - _minScale);
    const Engine::Quaternion offset = RotationOffset();
    const Engine::Quaternion alternate = AlternateRotationOffset();
    for (int i = 0; i < count; ++i)
    {
        Engine::Transform* link = _chainLinks[i].Get();
        if (link == nullptr)
            continue;
        // Links sit at the middle of their share: 4 links on a 0.6 curve lie at 0.075, 0.225,
        // 0.375 and 0.525. A missing link leaves its place empty.
        const float t = FindTAtLength(spacing * (i + 0.5f), _arcLengths, _tValues);
        const Vector3 tangent = GetBezierTangent(t, pA, c, pB);
        const float tangentLength = Engine::Magnitude(tangent);
        Engine::Quaternion rotation = tangentLength > Engine::NormalizeEpsilon
                                          ? Engine::LookRotation(tangent / tangentLength, n)
                                          : Engine::Quaternions::Identity;
        // Multiplied on the right, so the offsets turn the link about its own axes; odd links get
        // the alternate turn on top.
        rotation = rotation * offset;
        if (i % 2 == 1)
            rotation = rotation * alternate;
        link->SetPositionAndRotation(GetBezierPoint(t, pA, c, pB), rotation);
        link->SetLocalScale(scale);
    }
}
