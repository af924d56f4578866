#pragma once
// Draws a rope as a smooth tube: the particles are smoothed in a job chained after the rope's step
// (SmoothPointsJob, into this renderer's local space) and handed to the TubeRenderer on the same
// object, which is rebuilt only in frames where some particle moved. Main thread; the smoothing buffer
// is the job's from ScheduleRopeJob until the rope completes its step in its late callback.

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
class TubeRenderer;
}

namespace Velmora::Cordelle
{

class RopeMeshRenderer : public BaseRopeRenderer, public IRopeJobAssigner
{
public:
    ~RopeMeshRenderer() override;

    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Initialize(Rope& rope) override;
    void UpdateRender(Rope& rope) override;
    void Dispose() override;
    Engine::JobHandle ScheduleRopeJob(Rope& rope, const Engine::JobHandle& previousHandle) override;

    // Some point moved by more than 0.000001 (sum of the coordinate differences) since the last call
    // that said so; the points are then kept for the next comparison. False for no points.
    bool ValidateRopeDifference(std::span<const Engine::Vector3> ropePoints);

    int SmoothedCurveLength() const { return _smoothedCurveLenght; }
    std::span<const Engine::Vector3> SmoothedCurve() const { return _smoothedCurve.AsSpan(); }
    bool NeedToRedraw() const { return _needToRedraw; }

    // Corner-cutting passes over the particles.
    int subdivisions = 3;

private:
    // The rope it registered with, which must stop asking it for jobs once it is gone.
    Engine::Ref<Rope> _rope;
    Engine::Ref<Engine::TubeRenderer> _tubeRenderer;
    Engine::NativeArray<Engine::Vector3> _smoothedCurve;
    int _smoothedCurveLenght = 0;
    bool _firstTimeRendering = true;
    bool _needToRedraw = true;
    std::vector<Engine::Vector3> _previousPoints;
};

} // namespace Velmora::Cordelle
