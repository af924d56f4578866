#pragma once
// One rope's physics step: sub-stepped Verlet integration, rope-against-rope pushes, distance sticks,
// collision planes with friction and targets from rigid-body couplings. A value made by the rope on the
// main thread (settings copied, buffers shared by descriptor) and run once on a worker; it writes only the
// rope's particle lists, the planes' feedback, the target feedbacks and the change flag.

#include "Plugins/Ropes/CollisionPlane.h"
#include "Plugins/Ropes/NativeRope.h"
#include "Plugins/Ropes/ParticleTarget.h"

#include "engine/jobs/NativeArray.h"
#include "engine/jobs/NativeList.h"
#include "engine/math/Vector.h"

namespace Velmora::Cordelle
{

struct SimulateRopeJob
{
    // Length of one sub-step, seconds: the fixed physics time step divided by the rope's sub-step setting.
    float substepTime = 0.0f;
    // m/s^2.
    Engine::Vector3 externalAcceleration{0.0f};
    // 1 - energy loss.
    float energyKept = 1.0f;
    NativeRope rope;
    // Read only; empty entries (released ropes) are skipped.
    Engine::NativeList<NativeRope> ropesToCollide;
    bool isLoop = false;
    // Sub-steps to run now: as many as the game time owed needs, so the rope keeps pace with game time
    // whatever the frame rate. 0 runs nothing.
    int substeps = 0;
    int solverIterations = 1;
    float stiffness = 1.0f;
    // Rest distance between neighbours, metres.
    float desiredSpacing = 0.0f;
    bool collisionsEnabled = false;
    bool selfCollision = false;
    // Rope radius plus collision margin.
    float radius = 0.0f;
    float selfRadius = 0.0f;
    float friction = 0.0f;
    int maxCollisionPlanesPerParticle = 3;
    Engine::NativeArray<int32_t> collisionPlanesActive;
    Engine::NativeArray<CollisionPlane> collisionPlanes;
    Engine::NativeArray<ParticleTarget> particleTargets;
    Engine::NativeArray<Engine::Vector3> particleTargetFeedbacks;
    // One element, written: 1 when a free particle moved.
    Engine::NativeArray<char> isChanged;
    // One element, read and written: 1 while the next solver sweep goes forward; carried between steps.
    Engine::NativeArray<char> sweepForward;

    void Execute() const;

    static bool Approximately(const Engine::Vector3& a, const Engine::Vector3& b, float tolerance);
};

} // namespace Velmora::Cordelle
