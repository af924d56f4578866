#pragma once
// Tags a trigger collider as the idle zone of the paw gestures: touching it arms the gesture detector. No members.

#include "engine/core/Behaviour.h"

class IdleTrigger final : public Engine::Behaviour
{
};
