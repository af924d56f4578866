#pragma once
// The tube job for a jet with an inner tube: builds each section as PopulateSingleMeshJob does and writes the
// same vertices and indices into the second mesh's buffers too. In order on one thread, like the single job.

#include "Interactables/WaterGun/Jobs/PopulateSingleMeshJob.h"

struct PopulateMultipleMeshesJob
{
    PopulateSingleMeshJob first;
    // Buffers of the same sizes as first's.
    std::span<WaterFlowVertex> vertices2;
    std::span<uint16_t> indices2;

    void Execute(int index);
    void Run();
};
