/*
 * Both searches compare transform addresses, so a marker is matched by identity and not by type or
 * place.
 */
#include "QuestSystem/Tasks/TaskHintLists.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include <algorithm>

namespace TaskHintLists
{

const HintPoint* Find(const std::vector<HintPoint>& points, const Engine::Transform* point)
{
    auto it =
        std::find_if(points.begin(), points.end(), [point](const HintPoint& h) { return h.Point.Get() == point; });
    // This points into the caller's vector and goes stale when that vector changes.
    return it == points.end() ? nullptr : &*it;
}

bool RemoveFirst(std::vector<HintPoint>& points, const Engine::Transform* point)
{
    auto it =
        std::find_if(points.begin(), points.end(), [point](const HintPoint& h) { return h.Point.Get() == point; });
    if (it == points.end())
        return false;
    // A second marker for the same transform would stay.
    points.erase(it);
    return true;
}

} // namespace TaskHintLists
