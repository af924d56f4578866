#pragma once
// The one list of outline components to draw, sorted by outline group: activated components join at
// once; deactivated ones leave at once, or after their fade-out when an effect is animated. A component
// activated again during its fade-out stays listed once. Made on first use, made again after Dispose.
// Main thread only.

#include "GeneralTools/StaticList/StaticList.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"

#include <memory>
#include <vector>

namespace Velmora::Rimtrace
{

class OutlineRenderingManager
{
public:
    static OutlineRenderingManager& Instance();
    static bool HasInstance();
    static void Dispose();

    StaticList<OutlineRenderer>& ActiveElements() { return _activeElements; }
    const std::vector<OutlineRenderer*>& ScheduledForRemove() const { return _scheduledRenderersForRemove; }

    void AddActiveElement(OutlineRenderer& renderer);
    void RemoveActiveElement(OutlineRenderer& renderer, float now);
    void RemoveActiveElementInternal(OutlineRenderer& renderer);
    void ProcessAnimatedOutlinesRemove(float now);
    // Drops a destroyed component from both lists.
    void Forget(OutlineRenderer& renderer);

private:
    OutlineRenderingManager() = default;
    void Sort();

    StaticList<OutlineRenderer> _activeElements{10};
    std::vector<OutlineRenderer*> _scheduledRenderersForRemove;
};

} // namespace Velmora::Rimtrace
