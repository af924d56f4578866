/*
 * Stores the light's settings and ties its presence in the RenderWorld to being enabled. The enum
 * tables pair each value with its text name.
 */
#include "engine/render/components/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Light)

std::span<const std::pair<LightType, const char*>> EnumNames(LightType)
{
    // Static storage keeps the returned span valid after the call.
    static const std::pair<LightType, const char*> names[] = {
        {LightType::Spot, "Spot"}, {LightType::Directional, "Directional"}, {LightType::Point, "Point"}};
    return names;
}

std::span<const std::pair<LightShadows, const char*>> EnumNames(LightShadows)
{
    static const std::pair<LightShadows, const char*> names[] = {
        {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
    return names;
}

void Light::OnEnable()
{
    RenderWorld::Of(GetRuntime()).Register(*this);
}

void Light::OnDisable()
{
    // Find may return null, unlike the lookup in OnEnable, so a light can be disabled when there
    // is no render world to leave.
    if (RenderWorld* world = RenderWorld::Find(GetRuntime()))
        world->Unregister(*this);
}

void Light::Serialize(Archive& archive)
{
    archive.Field("lightType", _type); // "type" names the component in scene files
    archive.Field("color", _color);
    archive.Field("intensity", _intensity);
    archive.Field("range", _range);
    archive.Field("spotAngle", _spotAngle);
    archive.Field("shadows", _shadows);
    archive.Field("cullingMask", _cullingMask);
}

Vector3 Light::DirectionToLight() const
{
    // Light travels along forward, so the way back is its negative: a sun with forward (0, -1, 0)
    // gives (0, 1, 0).
    return -Normalize(GetTransform().Forward());
}

} // namespace Engine
