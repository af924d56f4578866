/*
 * Turns one slot's mark, stored state and camera distance into at most one event. Only
 * lastSeenTime is written to the stored state here; a new visibility or band travels in the event
 * alone.
 */
#include "Plugins/ColorCulling/GenerateCullingMessagesJob.h"

#include "engine/core/Transform.h"

int GenerateCullingMessagesJob::BandOf(float distance, std::span<const float> bounds)
{
    // With limits 10 and 30, distance 5 gives band 0, 10 gives 1 and 50 also gives 1.
    for (size_t k = 0; k < bounds.size(); ++k)
        if (distance < bounds[k])
            return static_cast<int>(k);
    return static_cast<int>(bounds.size()) - 1;
}

void GenerateCullingMessagesJob::Execute(int index, const Engine::Transform& transform) const
{
    ColorCullingEvent& previous = previousVisibilityData[static_cast<size_t>(index)];
    const bool seen =
        static_cast<size_t>(index) < visibilityData.size() && visibilityData[static_cast<size_t>(index)] == 1;
    const int band = BandOf(Engine::Distance(transform.GetPosition(), cameraPosition), distancesBounds);
    bool visible = true;
    const bool wasVisible = previous.isVisible;
    const bool firstUpdate = previous.isFirstUpdate;
    // With a delay of 0.5, an occludee last seen at 10.0 is still visible at 10.4 and hidden at
    // 10.5. One already hidden stays hidden until seen.
    if (seen)
        previous.lastSeenTime = currentTime;
    else
        visible = previous.isVisible && (currentTime - previous.lastSeenTime) < delayToBecomeInvisible;
    if (!firstUpdate && band == previous.currentDistance && visible == wasVisible)
        return;
    ColorCullingEvent event;
    event.index = index;
    event.isVisible = visible;
    event.wasVisible = wasVisible;
    event.hasBecomeVisible = visible && !wasVisible;
    event.hasBecomeInvisible = wasVisible && !visible;
    event.currentDistance = band;
    event.previousDistance = previous.currentDistance;
    event.isFirstUpdate = false;
    event.lastSeenTime = previous.lastSeenTime;
    cullingMessages->push_back(event);
}
