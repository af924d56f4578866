#pragma once
// The saved state of one articulation body of an activity controller: made on the first save of that body,
// refreshed on every later save, written back when the object wakes. Owned by the controller; main thread.

#include "GeneralTools/ActivityController/ActivityPhysics.h"

#include <vector>

class ArticulationData
{
public:
    explicit ArticulationData(const ActivityArticulationBody& body);

    // Whether the body was enabled when the record was made; never updated.
    bool WasActive = false;
    // Joint state of the whole articulation in reduced coordinates.
    std::vector<float> Positions;
    std::vector<float> Velocities;
    ActivityArticulationDrive XDrive;
    ActivityArticulationDrive YDrive;
    ActivityArticulationDrive ZDrive;

private:
    std::vector<int> _tempIndices;
};
