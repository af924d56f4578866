#pragma once
// Pushes on the whole physical skeleton of a ragdoll mixer at once: every bone's body within 1 m of a point
// gets a share of the force that falls off with the squared distance. Stateless; main thread only, like
// the bodies it pushes.

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

class BlendollMixer;

class BlendollMixerExtension
{
public:
    // `force` x (1 - min(d², 1)) on every bone's body, with d the body's distance from `point` in metres.
    static void AddForce(BlendollMixer& mixer, const Engine::Vector3& force, const Engine::Vector3& point,
                         Engine::ForceMode forceMode);
    // `force` x (1 - min(d², 1)) along the unit vector from each body to `point`: a positive force pulls
    // the bodies toward the point, a negative one pushes them away; a body on the point gets nothing.
    static void Explosion(BlendollMixer& mixer, float force, const Engine::Vector3& point, Engine::ForceMode forceMode);
};
