#pragma once
// The hint-list steps every task kind shares: finding and dropping the hint point of one object (the first
// one whose Point is its transform; none found changes nothing). Main thread only.

#include "QuestSystem/HintSystem/HintPoint.h"

#include <vector>

namespace Engine
{
class Transform;
}

namespace TaskHintLists
{
const HintPoint* Find(const std::vector<HintPoint>& points, const Engine::Transform* point);
// Whether a point was removed.
bool RemoveFirst(std::vector<HintPoint>& points, const Engine::Transform* point);
} // namespace TaskHintLists
