#pragma once
// Tags a trigger collider as the zone below the body that the paw gesture detector reports. No members.

#include "engine/core/Behaviour.h"

class HandIsDownTrigger final : public Engine::Behaviour
{
};
