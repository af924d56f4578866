/*
 * Keeps its own copy of the brush material and rewrites its parameters on every Draw, but
 * registers it with a prop through BeginPainting only when the prop changes. Each Draw also
 * restarts the routine that ends the registration, so painting lasts as long as calls keep coming.
 * Awake must have loaded the material first; without it Draw does nothing. The current prop, the
 * last point and the drawing flag carry a stroke from one call to the next.
 */
#include "Interactables/GenericPaintable/GenericPainter.h"

#include "Interactables/GenericPaintable/GenericPaintable.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/ParticleSystem.h"

BIRDTOWN_REGISTER_COMPONENT(GenericPainter)

namespace
{
struct BrushIds
{
    int BrushColor = Engine::Shader::PropertyToID("_BrushColor");
    int BrushSize = Engine::Shader::PropertyToID("_BrushSize");
    int BrushHardness = Engine::Shader::PropertyToID("_BrushHardness");
    int BrushSegments = Engine::Shader::PropertyToID("_BrushSegments");
    int BrushOpacity = Engine::Shader::PropertyToID("_BrushOpacity");
    int BrushWorldPos = Engine::Shader::PropertyToID("_BrushWorldPos");
    int BrushWorldPosPrev = Engine::Shader::PropertyToID("_BrushWorldPosPrev");
    int GreaterThanID = Engine::Shader::PropertyToID("_GreaterThan");
    int LessThanID = Engine::Shader::PropertyToID("_LessThan");
};
const BrushIds& Ids()
{
    // Built on the first call, so the property ids are looked up when drawing starts and not
    // during static initialization.
    static const BrushIds ids;
    return ids;
}
} // namespace

void GenericPainter::Serialize(Engine::Archive& archive)
{
    Painter::Serialize(archive);
    archive.Field("_vfx", _vfx);
    archive.Field("paintMaterial", paintMaterial);
    archive.Field("color", color);
    archive.Field("brushSegments", brushSegments);
    archive.Field("brushSegmentLengthLimit", brushSegmentLengthLimit);
    archive.Field("_paintAtGreaterThan", _paintAtGreaterThan);
    archive.Field("_paintAtLessThan", _paintAtLessThan);
}

void GenericPainter::Awake()
{
    std::shared_ptr<Engine::Material> source;
    if (!paintMaterial.Empty())
        source = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(paintMaterial.Path);
    if (source == nullptr)
    {
        Engine::Log::Error("[GenericPainter] Brush material {} is missing; nothing is painted", paintMaterial.Path);
        return;
    }
    // A copy, so the values Draw writes stay out of the loaded asset.
    _baseMaterial = std::make_shared<Engine::Material>(*source);
    // Squared once so that Draw can compare without a square root: a limit of 0.1 gives 0.01.
    _brushSegmentLengthLimitSqr = brushSegmentLengthLimit * brushSegmentLengthLimit;
}

void GenericPainter::Start()
{
    Painter::Start();
    _brushSegmentLengthLimitSqr = brushSegmentLengthLimit * brushSegmentLengthLimit;
}

void GenericPainter::Draw(GenericPaintable& paintable, const Engine::Vector3& position, float size, float hardness)
{
    if (_baseMaterial == nullptr)
        return;
    if (_currentPaintable.Get() != &paintable)
    {
        // The old prop is ended before the new one begins, since one material serves both. If the
        // old prop is gone, the reference reads null and there is nothing to end.
        if (GenericPaintable* previous = _currentPaintable.Get())
            EndCurrentPainting(*previous);
        _currentPaintable = paintable;
        // The effect plays when painting on a banner begins, at the first point, and not on each
        // Draw.
        if (paintable.PaintableType() == GenericPaintableType::Banner)
            if (Engine::ParticleSystem* vfx = _vfx.Get())
            {
                vfx->GetTransform().SetPosition(position);
                vfx->Play(true);
            }
        BeginPainting(paintable, _baseMaterial);
    }

    const BrushIds& ids = Ids();
    Engine::Material& brush = *_baseMaterial;
    brush.SetFloat(ids.BrushHardness, hardness);
    brush.SetFloat(ids.BrushSegments, static_cast<float>(brushSegments));
    brush.SetFloat(ids.GreaterThanID, _paintAtGreaterThan);
    brush.SetFloat(ids.LessThanID, _paintAtLessThan);
    brush.SetFloat(ids.BrushOpacity, 1.0f);
    brush.SetColor(ids.BrushColor, color);
    brush.SetFloat(ids.BrushSize, size);

    // With a limit of 0.1, points 0.05 apart stay joined (0.0025 is not above 0.01), while points
    // 0.2 apart (0.04) break the stroke. A broken or new stroke uses the position as its own
    // previous point, so its first segment has no length.
    const Engine::Vector3 jump = position - _lastWorldPos;
    if (Engine::Dot(jump, jump) > _brushSegmentLengthLimitSqr)
        _isDrawing = false;
    const Engine::Vector3 previous = _isDrawing ? _lastWorldPos : position;
    brush.SetVector(ids.BrushWorldPos, Engine::Vector4(position, 0.0f));
    brush.SetVector(ids.BrushWorldPosPrev, Engine::Vector4(previous, 0.0f));
    _lastWorldPos = position;
    _isDrawing = true;

    // After a Draw in frame N the end is due in frame N+2, so a caller that draws every frame
    // cancels it each time.
    if (_endRoutineRunning)
        StopRoutine(_endRoutine);
    _endRoutineRunning = true;
    _endRoutine = StartRoutine(EndDrawAfterTwoFrames());
}

Engine::Routine GenericPainter::EndDrawAfterTwoFrames()
{
    Engine::WaitForNextFrame next;
    co_await next;
    co_await next;
    // Cleared before ending, because the routine is finishing by itself and a later Draw must not
    // try to stop it.
    _endRoutineRunning = false;
    EndPaintingCurrent();
}

void GenericPainter::EndPaintingCurrent()
{
    if (GenericPaintable* current = _currentPaintable.Get())
        EndCurrentPainting(*current);
    // Cleared even when the prop is gone, so the next Draw registers afresh and starts a new
    // stroke.
    _currentPaintable = nullptr;
    _isDrawing = false;
}

void GenericPainter::EndDraw()
{
    if (_endRoutineRunning)
        StopRoutine(_endRoutine);
    _endRoutineRunning = false;
    EndPaintingCurrent();
}
