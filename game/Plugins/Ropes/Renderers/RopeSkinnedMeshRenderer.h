#pragma once
// Draws a rope with a skinned mesh whose bones follow it: the particles are smoothed in a job chained
// after the rope's step (into the rope object's local space), then bone j takes smoothed point j and
// turns its up axis towards it from bone j - 1. The bones are children of the rope's object. Main
// thread; the smoothing buffer is the job's from ScheduleRopeJob until the rope's late callback.

#include "Plugins/Ropes/BaseRopeRenderer.h"
#include "Plugins/Ropes/IRopeJobAssigner.h"

#include "engine/core/Ref.h"
#include "engine/jobs/NativeArray.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <span>
#include <vector>

namespace Engine
{
class Transform;
}

namespace Velmora::Cordelle
{

class RopeSkinnedMeshRenderer : public BaseRopeRenderer, public IRopeJobAssigner
{
public:
    ~RopeSkinnedMeshRenderer() override;

    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Initialize(Rope& rope) override;
    void UpdateRender(Rope& rope) override;
    void Dispose() override;
    Engine::JobHandle ScheduleRopeJob(Rope& rope, const Engine::JobHandle& previousHandle) override;

    int SmoothedCurveLength() const { return _smoothedCurveLenght; }
    std::span<const Engine::Vector3> SmoothedCurve() const { return _smoothedCurve.AsSpan(); }

    int subdivisions = 3;
    // At most one per smoothed point: bones past the smoothed curve are left where they are.
    std::vector<Engine::Ref<Engine::Transform>> skinnedBones;

private:
    // The rope it registered with, which must stop asking it for jobs once it is gone.
    Engine::Ref<Rope> _rope;
    Engine::NativeArray<Engine::Vector3> _smoothedCurve;
    int _smoothedCurveLenght = 0;
};

} // namespace Velmora::Cordelle
