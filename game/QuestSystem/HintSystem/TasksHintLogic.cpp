/*
 * Registers the behaviour as a component that scene data can name.
 */
#include "QuestSystem/HintSystem/TasksHintLogic.h"

BIRDTOWN_REGISTER_COMPONENT(TasksHintLogic)
