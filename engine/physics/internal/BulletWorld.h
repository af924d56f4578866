#pragma once
// The Bullet world a PhysicsWorld steps: Bullet's multibody world, except that its bounds pass works
// out a fixed collider's bounds only once after it is added, since the world's sync works them out
// again whenever one moves (a town holds thousands of them, and each step passes over the bounds
// twice). Owned by PhysicsWorld::Impl; main thread, inside a step.

#include <BulletDynamics/Featherstone/btMultiBodyDynamicsWorld.h>

namespace Engine::Detail
{

class BulletWorld final : public btMultiBodyDynamicsWorld
{
public:
    using btMultiBodyDynamicsWorld::btMultiBodyDynamicsWorld;

    void updateAabbs() override;
};

} // namespace Engine::Detail
