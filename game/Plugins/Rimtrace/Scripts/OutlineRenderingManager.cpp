/*
 * Keeps the components to be drawn in a list sorted by outline group, and a second list of those
 * still fading out. A fading component stays in the first list until ProcessAnimatedOutlinesRemove
 * finds its fade finished. Both hold plain pointers and own nothing.
 */
#include "Plugins/Rimtrace/Scripts/OutlineRenderingManager.h"

#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderersComparer.h"

#include <algorithm>

namespace Velmora::Rimtrace
{

namespace
{
std::unique_ptr<OutlineRenderingManager>& Live()
{
    static std::unique_ptr<OutlineRenderingManager> live;
    return live;
}
} // namespace

OutlineRenderingManager& OutlineRenderingManager::Instance()
{
    if (!Live())
        Live().reset(new OutlineRenderingManager());
    return *Live();
}

bool OutlineRenderingManager::HasInstance()
{
    return Live() != nullptr;
}

void OutlineRenderingManager::Dispose()
{
    if (!Live())
        return;
    // The components can outlive the manager, and a flag left true would be stale for the next
    // one.
    for (OutlineRenderer* r : Live()->_activeElements)
        r->SetAddedToList(false);
    Live().reset();
}

void OutlineRenderingManager::Sort()
{
    _activeElements.Sort(OutlineRenderersComparer{});
}

void OutlineRenderingManager::AddActiveElement(OutlineRenderer& renderer)
{
    // Activated again while fading out: it keeps its one entry and no longer leaves.
    auto scheduled = std::find(_scheduledRenderersForRemove.begin(), _scheduledRenderersForRemove.end(), &renderer);
    if (scheduled != _scheduledRenderersForRemove.end())
        _scheduledRenderersForRemove.erase(scheduled);
    // The flag alone is not enough: the index must be in range and the slot must hold this very
    // component.
    if (renderer.AddedToList() && renderer.ElementIndex() < _activeElements.Length() &&
        _activeElements[renderer.ElementIndex()] == &renderer)
        return;
    _activeElements.Add(&renderer);
    Sort();
}

void OutlineRenderingManager::RemoveActiveElement(OutlineRenderer& renderer, float now)
{
    if (!renderer.UseOutlineAnimation() && !renderer.UseTintAnimation())
    {
        RemoveActiveElementInternal(renderer);
        return;
    }
    if (std::find(_scheduledRenderersForRemove.begin(), _scheduledRenderersForRemove.end(), &renderer) ==
        _scheduledRenderersForRemove.end())
        _scheduledRenderersForRemove.push_back(&renderer);
    // Stamped on every call, so deactivating again during a fade restarts it while the single
    // entry stays.
    renderer.DeactivationTime = now;
}

void OutlineRenderingManager::RemoveActiveElementInternal(OutlineRenderer& renderer)
{
    // Swapping the last element into the gap breaks the group order, so the list is sorted again.
    if (_activeElements.RemoveSwapBack(&renderer) >= 0)
        Sort();
}

void OutlineRenderingManager::ProcessAnimatedOutlinesRemove(float now)
{
    // Walks backwards so that erasing an entry does not shift those still to be visited.
    for (int i = static_cast<int>(_scheduledRenderersForRemove.size()) - 1; i >= 0; --i)
    {
        OutlineRenderer& r = *_scheduledRenderersForRemove[static_cast<size_t>(i)];
        const float elapsed = now - r.DeactivationTime;
        // A fade lasts 1 / speed: at speed 5, an elapsed 0.1 gives 0.5 and stays, 0.25 gives 1.25
        // and may leave. With both effects animated, the slower one decides.
        if (r.IsOutlineUsed() && r.UseOutlineAnimation() && elapsed * r.OutlineAnimationSpeed() < 1.0f)
            continue;
        if (r.IsTintUsed() && r.UseTintAnimation() && elapsed * r.TintAnimationSpeed() < 1.0f)
            continue;
        RemoveActiveElementInternal(r);
        _scheduledRenderersForRemove.erase(_scheduledRenderersForRemove.begin() + i);
    }
}

void OutlineRenderingManager::Forget(OutlineRenderer& renderer)
{
    // Drops the pointer from both lists at once, without waiting for a fade.
    std::erase(_scheduledRenderersForRemove, &renderer);
    RemoveActiveElementInternal(renderer);
}

} // namespace Velmora::Rimtrace
