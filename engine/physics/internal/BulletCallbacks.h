#pragma once
// Bullet's hooks for our worlds: the process-wide contact and compound-child callbacks, and each
// world's near callback and broadphase filter. They find a pair's world and colliders through the
// user pointers, so layers, ignored pairs and materials apply inside Bullet's own passes. Called
// by Bullet inside a step, on the main thread.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <memory>

class btOverlapFilterCallback;
class btSimulationIslandManager;

namespace Engine::Detail
{

// Sets Bullet's global callbacks once per process.
void InstallGlobalCallbacks();
// The near callback every world's dispatcher uses: pairs its world rules out get no algorithm.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
// The broadphase filter: parts of one body never pair, nor do two fixed colliders.
std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter();
// The island manager for a world: bodies share an island (and so wake and sleep together) only
// through pairs the near callback keeps, never through bounds that merely overlap. Allocated as
// Bullet's worlds free the manager they own.
btSimulationIslandManager* MakeIslandManager();

} // namespace Engine::Detail
