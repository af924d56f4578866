/*
 * Ties a prop's footprint on the path grid to the life of its breakable. Start computes the
 * bounds, schedules the cut and subscribes to the break, whose handler schedules the restore with
 * the stored bounds. The _cut flag pairs the two, so one cut is given back at most once.
 */
#include "Interactables/Breakables/BreakableObstacle.h"

#include "Interactables/Breakables/Breakable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BreakableObstacle)

void BreakableObstacle::Construct(GridGraphCutter* gridGraphCutter)
{
    _gridGraphCutter = gridGraphCutter;
}

void BreakableObstacle::Serialize(Engine::Archive& archive)
{
    archive.Field("breakable", breakable);
    archive.Field("renderer", renderer);
    archive.Field("positionOffset", positionOffset);
    archive.Field("sizeOffset", sizeOffset);
}

Engine::Bounds BreakableObstacle::GetWorldBounds() const
{
    // Without a renderer the box has no size of its own, so the footprint comes from sizeOffset
    // alone, centred on the object.
    Engine::Bounds bounds = renderer ? renderer->GetBounds() : Engine::Bounds{GetTransform().GetPosition(), {}};
    Engine::Vector3 size = bounds.Size();
    // Bounds take half extents: a width of 2 with an offset of 1 gives 1.5 to each side. The
    // height ignores the renderer.
    return {bounds.center + positionOffset,
            {(size.x + sizeOffset.x) * 0.5f, FootprintHalfHeight, (size.z + sizeOffset.z) * 0.5f}};
}

void BreakableObstacle::Start()
{
    if (_gridGraphCutter == nullptr)
    {
        Engine::Log::Warning("[BreakableObstacle] No grid cutter in the scene; '{}' does not block paths",
                             GetGameObject().GetName());
        return;
    }
    // OnBreak is raised once, so a cut made after the break would have no event left to restore
    // it.
    if (breakable && breakable->IsBreaked)
        return;
    _cutBounds = GetWorldBounds();
    _cut = true;
    _gridGraphCutter->ScheduleCut(_cutBounds, CutOperation::Cut);
    if (breakable)
        _breakConnection = breakable->OnBreak.Subscribe(
            [this](Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&)
            {
                if (!_cut || _gridGraphCutter == nullptr)
                    return;
                _cut = false;
                _gridGraphCutter->ScheduleCut(_cutBounds, CutOperation::Restore);
            });
}

void BreakableObstacle::OnDestroy()
{
    _breakConnection = {};
}
