#pragma once
// Marks an object as metal: guns that hit it (or a child of it) play their metal hit sound instead
// of the wood one. No behaviour of its own.

#include "engine/core/Behaviour.h"

class MetalBulletMarker final : public Engine::Behaviour
{
};
