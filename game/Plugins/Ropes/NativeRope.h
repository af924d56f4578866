#pragma once
// A rope's particle state in three job lists allocated for the rope's life: current positions, the
// positions at the start of the last sub-step (their difference is the velocity) and per-particle
// settings, all world space. Copies share the storage (other ropes' steps read it through copies);
// the owning rope disposes it.

#include "Plugins/Ropes/ParticleSettings.h"

#include "engine/jobs/NativeList.h"
#include "engine/math/Vector.h"

namespace Velmora::Cordelle
{

struct NativeRope
{
    Engine::NativeList<Engine::Vector3> positions;
    Engine::NativeList<Engine::Vector3> prevPositions;
    Engine::NativeList<ParticleSettings> particleSettings;

    bool IsCreated() const { return positions.IsCreated(); }
    int Length() const { return positions.Length(); }

    void Dispose()
    {
        positions.Dispose();
        prevPositions.Dispose();
        particleSettings.Dispose();
    }
};

} // namespace Velmora::Cordelle
