#pragma once
// What the quest flow asks of the on-screen hint markers: show a marker on each of these points, or take every
// quest marker away. The scene's hint targeter implements it; main thread only.

#include "QuestSystem/HintSystem/HintPoint.h"

#include <vector>

class IHintTargeter
{
public:
    virtual ~IHintTargeter() = default;

    virtual void ActivateHintTargets(const std::vector<HintPoint>& points) = 0;
    virtual void DeactivateAll() = 0;
};
