#pragma once
// A light source. The renderer shades with the brightest enabled directional light (the sun):
// it shines along the transform's forward axis with `color * intensity`, and with `shadows` Hard
// (one depth comparison) or Soft (four) it casts the shadow map (MainLightShadows); point and
// spot lights are kept as data for later passes. Registers with the RenderWorld while enabled. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <span>
#include <utility>

namespace Engine
{

enum class LightType
{
    Spot = 0,
    Directional = 1,
    Point = 2,
};

enum class LightShadows
{
    None = 0,
    Hard = 1,
    Soft = 2,
};

std::span<const std::pair<LightType, const char*>> EnumNames(LightType);
std::span<const std::pair<LightShadows, const char*>> EnumNames(LightShadows);

class Light : public Behaviour
{
public:
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

    LightType GetType() const { return _type; }
    void SetType(LightType type) { _type = type; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float GetIntensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    float Range() const { return _range; }
    void SetRange(float metres) { _range = metres; }
    float SpotAngle() const { return _spotAngle; }
    void SetSpotAngle(float degrees) { _spotAngle = degrees; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }

    // Unit vector from a lit point towards a directional light.
    Vector3 DirectionToLight() const;

private:
    LightType _type = LightType::Directional;
    Color _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
    float _range = 10.0f;     // metres (point and spot)
    float _spotAngle = 30.0f; // degrees (spot)
    LightShadows _shadows = LightShadows::None;
    uint32_t _cullingMask = 0xffffffffu;
};

} // namespace Engine
