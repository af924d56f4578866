#pragma once
// A component that reports its body's collisions as an event (the pick-up does). The impact
// sound of a pick-up finds it on its own game object. Main thread only.

#include "engine/core/Event.h"

namespace Engine
{
class Collision;
}

class ICollisionEnterSource
{
public:
    virtual ~ICollisionEnterSource() = default;
    virtual Engine::Event<const Engine::Collision&>& CollisionEntered() = 0;
};
