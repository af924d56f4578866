#pragma once
// The part of an articulation body the activity controllers use, as a plain component with no
// simulation, until the engine's physics bodies are part of the build (see ActivityPhysics.h). The root
// of an articulation is the body without an articulation body above it; it holds the joint state of the
// whole articulation in reduced coordinates, one degree of freedom per child link. Main thread only.

#include "GeneralTools/ActivityController/ArticulationDrive.h"

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <vector>

class StandInArticulationBody : public Engine::Behaviour
{
public:
    bool IsRoot() const;
    bool GetMatchAnchors() const { return _matchAnchors; }
    void SetMatchAnchors(bool matchAnchors) { _matchAnchors = matchAnchors; }

    ArticulationDrive GetXDrive() const { return _xDrive; }
    void SetXDrive(const ArticulationDrive& drive) { _xDrive = drive; }
    ArticulationDrive GetYDrive() const { return _yDrive; }
    void SetYDrive(const ArticulationDrive& drive) { _yDrive = drive; }
    ArticulationDrive GetZDrive() const { return _zDrive; }
    void SetZDrive(const ArticulationDrive& drive) { _zDrive = drive; }

    // Fills the start index of each link's degrees of freedom (links in hierarchy order) and returns the
    // articulation's total count.
    int GetDofStartIndices(std::vector<int>& dofStartIndices) const;
    // The whole articulation's joint positions (metres or radians) and velocities, read through any link.
    int GetJointPositions(std::vector<float>& positions) const;
    void SetJointPositions(const std::vector<float>& positions);
    int GetJointVelocities(std::vector<float>& velocities) const;
    void SetJointVelocities(const std::vector<float>& velocities);

    // Metres per second (world).
    Engine::Vector3 GetVelocity() const { return _velocity; }
    void SetVelocity(const Engine::Vector3& velocity) { _velocity = velocity; }
    bool IsSleeping() const { return _sleeping; }
    void Sleep() { _sleeping = true; }
    void WakeUp() { _sleeping = false; }

private:
    StandInArticulationBody& Root();
    const StandInArticulationBody& Root() const;
    int LinkCount() const;

    bool _matchAnchors = true;
    bool _sleeping = false;
    Engine::Vector3 _velocity{0.0f};
    ArticulationDrive _xDrive;
    ArticulationDrive _yDrive;
    ArticulationDrive _zDrive;
    // Root only.
    std::vector<float> _jointPositions;
    std::vector<float> _jointVelocities;
};
