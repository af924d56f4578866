#pragma once
// Lays out the links of a two-handled swinging weapon's chain after all movement of a frame: the links are not
// simulated but spaced evenly by arc length along a curve from one handle to the other that sags sideways unless
// the handles point at each other. Placed on the nunchaku's template; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class Transform;
}

class NunchakuChain final : public Engine::Behaviour
{
public:
    static constexpr int CurveResolution = 50;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void LateUpdate() override;

    // Places every link; does nothing without both handles or without links.
    void Layout();

    static Engine::Vector3 GetBezierPoint(float t, const Engine::Vector3& p0, const Engine::Vector3& p1,
                                          const Engine::Vector3& p2);
    static Engine::Vector3 GetBezierTangent(float t, const Engine::Vector3& p0, const Engine::Vector3& p1,
                                            const Engine::Vector3& p2);
    // The curve parameter at an arc length of the table; 1 past its end.
    static float FindTAtLength(float targetLength, const std::vector<float>& arcLengths,
                               const std::vector<float>& tValues);

    Engine::Transform* HandleA() const { return _handleA.Get(); }
    Engine::Transform* HandleB() const { return _handleB.Get(); }
    const std::vector<Engine::Ref<Engine::Transform>>& ChainLinks() const { return _chainLinks; }

    Engine::Quaternion RotationOffset() const { return Engine::Euler(_rotationOffsetEuler); }
    Engine::Quaternion AlternateRotationOffset() const { return Engine::Euler(_alternateRotationOffsetEuler); }

private:
    Engine::Ref<Engine::Transform> _handleA;
    Engine::Ref<Engine::Transform> _handleB;
    std::vector<Engine::Ref<Engine::Transform>> _chainLinks;
    float _curveHeight = 0.2f;
    Engine::Vector3 _curveAxis{0.0f, 1.0f, 0.0f};
    Engine::Vector3 _rotationOffsetEuler{0.0f};
    Engine::Vector3 _alternateRotationOffsetEuler{0.0f};
    Engine::Vector3 _scaleAxis{0.0f, 0.0f, 1.0f};
    float _baseLength = 0.1f;
    float _minScale = 1.0f;
    // The arc-length table, refilled every frame in place.
    std::vector<float> _arcLengths;
    std::vector<float> _tValues;
};
