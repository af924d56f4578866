#pragma once
// Bullet's hooks for our worlds: the process-wide contact and compound-child callbacks, and each
// world's near callback and broadphase filter. They find a pair's world and colliders through the
// user pointers, so layers, ignored pairs and materials apply inside Bullet's own passes. Called
// by Bullet inside a step, on the main thread.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <memory>

class btOverlapFilterCallback;

namespace Engine::Detail
{

// Sets Bullet's global callbacks once per process.
void InstallGlobalCallbacks();
// The near callback every world's dispatcher uses: pairs its world rules out get no algorithm.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
// The broadphase filter: parts of one body never pair, nor do two fixed colliders.
std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter();

} // namespace Engine::Detail
