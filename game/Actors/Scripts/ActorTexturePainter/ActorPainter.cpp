/*
 * Turns single world-space points into brush strokes by writing the brush state into one private
 * material and beginning painting with it on the matching surfaces. Draw does the work for each
 * point: it switches surfaces when the container changes, sets the brush, joins the point to the
 * previous one if close enough, and restarts a short routine. That routine calls EndDraw when no
 * further Draw arrives, so callers need not end a stroke themselves. Awake must have loaded the
 * material first, otherwise Draw does nothing.
 */
#include "Actors/Scripts/ActorTexturePainter/ActorPainter.h"

#include "Actors/Scripts/ActorTexturePainter/IActorPaintableContainer.h"
#include "Actors/Scripts/ActorTexturePainter/IActorTrackablePaintable.h"
#include "Plugins/TexturePainter/BasePaintable.h"
#include "Plugins/TexturePainter/Data/BrushShaderIds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Shader.h"

BIRDTOWN_REGISTER_COMPONENT(ActorPainter)

namespace
{
int PainterGreaterThanId()
{
    // The static keeps the id, so the lookup by name runs once, on the first call.
    static const int id = Engine::Shader::PropertyToID("_GreaterThan");
    return id;
}
int PainterLessThanId()
{
    static const int id = Engine::Shader::PropertyToID("_LessThan");
    return id;
}
} // namespace

void ActorPainter::Serialize(Engine::Archive& archive)
{
    Painter::Serialize(archive);
    archive.Field("paintMaterial", paintMaterial);
    archive.Field("color", color);
    archive.Field("brushHardness", brushHardness);
    archive.Field("brushSegments", brushSegments);
    archive.Field("brushSize", brushSize);
    archive.Field("brushSegmentLengthLimit", brushSegmentLengthLimit);
    archive.Field("_paintAtGreaterThan", _paintAtGreaterThan);
    archive.Field("_paintAtLessThan", _paintAtLessThan);
    // The stored key is "Category", without the member's underscore; renaming it would stop
    // existing data from being found.
    archive.Field("Category", _category);
}

void ActorPainter::Awake()
{
    std::shared_ptr<Engine::Material> source;
    if (!paintMaterial.Empty())
        source = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(paintMaterial.Path);
    if (source == nullptr)
    {
        Engine::Log::Error("[ActorPainter] Brush material {} is missing; nothing is painted", paintMaterial.Path);
        return;
    }
    // Draw writes colour, size and position into this copy, which leaves the loaded material
    // unchanged.
    _baseMaterial = std::make_shared<Engine::Material>(*source);
    _brushSegmentLengthLimitSqr = brushSegmentLengthLimit * brushSegmentLengthLimit;
}

void ActorPainter::Start()
{
    Painter::Start();
    // Draw compares squared distances, so a later change to `brushSegmentLengthLimit` has no
    // effect until this square is computed again. Awake skips it when the material is missing.
    _brushSegmentLengthLimitSqr = brushSegmentLengthLimit * brushSegmentLengthLimit;
}

bool ActorPainter::InCategory(Velmora::TexturePainter::BasePaintable* paintable) const
{
    // The cast yields null both for a null paintable and for one that cannot be tracked, so a true
    // result also means the pointer may be dereferenced. The loops in EndPaintingOn and Draw rely
    // on that.
    auto* trackable = dynamic_cast<IActorTrackablePaintable*>(paintable);
    return trackable != nullptr && trackable->Category() == _category;
}

void ActorPainter::EndPaintingOn(const std::vector<Engine::Ref<Velmora::TexturePainter::BasePaintable>>& paintables)
{
    for (const auto& paintable : paintables)
        if (InCategory(paintable.Get()))
            EndCurrentPainting(*paintable.Get());
}

void ActorPainter::Draw(Engine::GameObject& target, const Engine::Vector3& position, float dynamicBrushSize)
{
    Draw(target.GetComponentInParent<IActorPaintableContainer>(), position, dynamicBrushSize);
}

void ActorPainter::Draw(IActorPaintableContainer* container, const Engine::Vector3& position, float dynamicBrushSize)
{
    // Returning here leaves a running end routine alone, so calls with a null container do not
    // prolong the current painting.
    if (container == nullptr || _baseMaterial == nullptr)
        return;
    const auto* paintables = &container->Paintables();
    // This has to precede the comparison below: the borrowed list died with its owner, and
    // EndPaintingOn would read freed memory.
    if (_currentPaintables != nullptr && !_currentOwner)
        _currentPaintables = nullptr; // that actor is gone, and its list with it
    // Containers are told apart by the address of their list, so further points on the same actor
    // skip the end and begin steps.
    if (_currentPaintables != paintables)
    {
        if (_currentPaintables != nullptr)
            EndPaintingOn(*_currentPaintables);
        _currentPaintables = paintables;
        _currentOwner = dynamic_cast<Engine::Component*>(container);
        for (const auto& paintable : *paintables)
            if (InCategory(paintable.Get()) && !IsPainting(*this, *paintable.Get()))
                BeginPainting(*paintable.Get(), _baseMaterial);
    }

    const auto& ids = Velmora::TexturePainter::BrushShaderIds::Get();
    Engine::Material& brush = *_baseMaterial;
    brush.SetFloat(ids.BrushHardness, brushHardness);
    brush.SetFloat(ids.BrushSegments, static_cast<float>(brushSegments));
    brush.SetFloat(PainterGreaterThanId(), _paintAtGreaterThan);
    brush.SetFloat(PainterLessThanId(), _paintAtLessThan);
    brush.SetFloat(ids.BrushOpacity, 1.0f);
    brush.SetColor(ids.BrushColor, color);
    // Zero counts as a given size; only negative values fall back to `brushSize`.
    brush.SetFloat(ids.BrushSize, dynamicBrushSize >= 0.0f ? dynamicBrushSize : brushSize);

    // With the default limit of 0.1 the square is 0.01. Points 0.08 apart give 0.0064 and join;
    // points 0.15 apart give 0.0225 and start a new stroke, whose previous position is the point
    // itself, so no line is drawn across the gap.
    if (Engine::SqrMagnitude(position - _lastWorldPos) > _brushSegmentLengthLimitSqr)
        _isDrawing = false;
    const Engine::Vector3 previous = _isDrawing ? _lastWorldPos : position;
    brush.SetVector(ids.BrushWorldPos, Engine::Vector4(position, 0.0f));
    brush.SetVector(ids.BrushWorldPosPrev, Engine::Vector4(previous, 0.0f));
    _lastWorldPos = position;
    _isDrawing = true;

    // Each point cancels the pending end and starts the wait again, which keeps painting open
    // while points keep coming.
    if (_endRoutineRunning)
        StopRoutine(_endRoutine);
    _endRoutineRunning = true;
    _endRoutine = StartRoutine(EndDrawAfterTwoFrames());
}

Engine::Routine ActorPainter::EndDrawAfterTwoFrames()
{
    Engine::WaitForNextFrame next;
    co_await next;
    co_await next;
    // Cleared before EndDraw, which would otherwise stop the very routine that is calling it.
    _endRoutineRunning = false;
    EndDraw();
}

void ActorPainter::EndDraw()
{
    if (_endRoutineRunning)
        StopRoutine(_endRoutine);
    _endRoutineRunning = false;
    // If the owner is gone, its list is not touched and only this painter's own state is reset. A
    // second call finds no list and ends nothing.
    if (_currentPaintables != nullptr && _currentOwner)
        EndPaintingOn(*_currentPaintables);
    _currentPaintables = nullptr;
    _currentOwner = nullptr;
    _isDrawing = false;
}
