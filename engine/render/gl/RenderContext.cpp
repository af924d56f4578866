/*
 * Keeps the context's own state in step with the GL device and prepares each frame. BeginFrame
 * clears the binding cache and statistics, then writes time, main light, ambient and fog into
 * _cameraValues. The GL names held here belong to one device generation, which the destructor and
 * BeginFrame test first.
 */
#include "engine/render/pipeline/RenderContext.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Light.h"
#include "engine/render/gl/BuiltinShaderIds.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Engine
{

RenderContext::RenderContext(RenderWorld& world) : _world(world) {}

RenderContext::~RenderContext()
{
    // Once that generation is gone, its names mean nothing to a newer context, where the same
    // numbers could denote other objects.
    if (GraphicsDevice::IsAlive(_generation))
    {
        if (_instanceBuffer != 0)
            glDeleteBuffers(1, &_instanceBuffer);
        if (_scratchFramebuffer != 0)
            glDeleteFramebuffers(1, &_scratchFramebuffer);
    }
}

void RenderContext::BeginFrame(float timeSeconds)
{
    ForgetBindings();
    _stats = {};
    if (!GraphicsDevice::IsAlive(_generation))
    {
        // Names of a dead generation are zeroed without glDelete calls, and the destructor skips
        // zero.
        _generation = GraphicsDevice::Current();
        _instanceBuffer = 0;
        _instanceCapacity = 0;
        _scratchFramebuffer = 0;
    }
    const BuiltinShaderIds& ids = BuiltinShaderIds::Get();
    _cameraValues.SetVector(ids.Time,
                            Vector4(timeSeconds / 20.0f, timeSeconds, timeSeconds * 2.0f, timeSeconds * 3.0f));
    Light* sun = _world.MainLight();
    if (sun != nullptr)
    {
        Color c = sun->GetColor() * sun->GetIntensity();
        _cameraValues.SetVector(ids.LightDirection, Vector4(sun->DirectionToLight(), 0.0f));
        _cameraValues.SetVector(ids.LightColor, Vector4(c.r, c.g, c.b, 1.0f));
    }
    else
    {
        _cameraValues.SetVector(ids.LightDirection, Vector4(0.0f, 1.0f, 0.0f, 0.0f));
        _cameraValues.SetVector(ids.LightColor, Vector4(0.0f));
    }
    const RenderSettings& settings = _world.Settings();
    _cameraValues.SetColor(ids.Ambient, settings.AmbientColor);
    _cameraValues.SetColor(ids.FogColor, settings.FogColor);
    // The floor keeps the reciprocal finite when FogEnd is not beyond FogStart. Start 10 and end
    // 60 give 1 / 50 = 0.02.
    float range = std::max(0.001f, settings.FogEnd - settings.FogStart);
    // x: fog on, y: start, z: 1 / (end - start)
    _cameraValues.SetVector(ids.FogParams, Vector4(settings.Fog ? 1.0f : 0.0f, settings.FogStart, 1.0f / range, 0.0f));
    _invertCulling = settings.InvertCulling;
}

} // namespace Engine
