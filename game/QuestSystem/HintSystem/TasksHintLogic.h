#pragma once
// Marks the object that holds the hint canvas of the quest tasks in scene data; it has no behaviour.

#include "engine/core/Behaviour.h"

class TasksHintLogic final : public Engine::Behaviour
{
};
