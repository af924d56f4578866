#pragma once
// The reward pop-up as the quest flow sees it: it opens on the flow's OnQuestComplete and raises OnClosed with
// the quest when the player has taken the reward; only then are the next quest's givers enabled. Implemented by
// the user interface's pop-up; main thread only.

#include "engine/core/Event.h"

class Quest;

class IQuestCompletePopUp
{
public:
    virtual ~IQuestCompletePopUp() = default;

    Engine::Event<Quest&> OnClosed;
};
