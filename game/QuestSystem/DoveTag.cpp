/*
 * Registers the tag component, which has no behaviour of its own.
 */
#include "QuestSystem/DoveTag.h"

BIRDTOWN_REGISTER_COMPONENT(DoveTag)
