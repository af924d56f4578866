#pragma once
// Tags a trigger collider as the zone in front of the body that the paw gesture detector reports. No members.

#include "engine/core/Behaviour.h"

class InFrontHandTrigger final : public Engine::Behaviour
{
};
