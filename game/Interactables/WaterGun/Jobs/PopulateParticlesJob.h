#pragma once
// Advances the water jet's particles one frame: each velocity relaxes toward the gravity vector, each position
// moves by it, and the local position follows in the nozzle's space. One element per particle; the elements are
// independent, so it runs as a parallel for. Runs on a worker over the jet's list, completed before the jet goes
// on.

#include "Interactables/WaterGun/WaterFlowParticle.h"

#include "engine/math/Quaternion.h"

#include <span>

struct PopulateParticlesJob
{
    std::span<WaterFlowParticle> particles;
    Engine::Matrix4x4 worldToLocal{1.0f};
    // Metres per second squared.
    Engine::Vector3 gravity{0.0f};
    // Seconds.
    float deltaTime = 0.0f;
    float valve = 0.0f;

    void Execute(int index) const;
};
