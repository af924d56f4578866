/*
 * Draws the rope as a tube through a smoothed copy of its particles. Initialize sizes the
 * smoothing buffer and the tube from the particle count, ScheduleRopeJob fills that buffer in a
 * job behind the rope's step, and UpdateRender passes it to the tube once the rope has completed
 * its jobs. A comparison with the last accepted particle positions decides whether the tube is
 * touched at all. The buffer must not be released while the job may still write to it, which fixes
 * the order in OnDestroy.
 */
#include "Plugins/Ropes/Renderers/RopeMeshRenderer.h"

#include "Plugins/Ropes/Curves/Utilities.h"
#include "Plugins/Ropes/Renderers/SmoothPointsJob.h"
#include "Plugins/Ropes/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/components/TubeRenderer.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Cordelle
{

BIRDTOWN_REGISTER_COMPONENT(RopeMeshRenderer)

RopeMeshRenderer::~RopeMeshRenderer()
{
    _smoothedCurve.Dispose();
}

void RopeMeshRenderer::Serialize(Engine::Archive& archive)
{
    BaseRopeRenderer::Serialize(archive);
    archive.Field("subdivisions", subdivisions);
}

// RemoveRopeJob completes the rope's running step before it returns, so no job still writes to the
// buffer when Dispose releases it. The reverse order would free memory in use.
void RopeMeshRenderer::OnDestroy()
{
    if (Rope* rope = _rope.Get())
        rope->RemoveRopeJob(*this);
    Dispose();
}

void RopeMeshRenderer::Initialize(Rope& rope)
{
    const int particles = rope.Points().Length();
    subdivisions = std::max(0, subdivisions);
    // Ten particles and 3 subdivisions give 19, 37, then 73 points. The buffer and the tube are
    // both sized from this, and the job writes nothing into a shorter buffer.
    _smoothedCurveLenght = SmoothPointsJob::SmoothedLength(particles, subdivisions);
    _previousPoints.assign(static_cast<size_t>(particles), Engine::Vector3(0.0f));
    _smoothedCurve.Dispose();
    _smoothedCurve = Engine::NativeArray<Engine::Vector3>(_smoothedCurveLenght);

    Engine::TubeRenderer* tube = GetGameObject().GetComponent<Engine::TubeRenderer>();
    if (tube == nullptr)
    {
        Engine::Log::Error("[RopeMeshRenderer] '{}' has no TubeRenderer to draw into; one is added",
                           GetGameObject().GetName());
        tube = GetGameObject().AddComponent<Engine::TubeRenderer>();
    }
    tube->SetRadius(rope.radius);
    // The tube gets its final number of points up front, all at zero; the real curve arrives with
    // the first UpdateRender that draws.
    tube->SetPoints(std::vector<Engine::Vector3>(static_cast<size_t>(_smoothedCurveLenght), Engine::Vector3(0.0f)));
    tube->SetAutoRebuild(false);
    tube->MarkDynamic();
    _tubeRenderer = Engine::Ref<Engine::TubeRenderer>(tube);
    // A new buffer may have another length, so the next draw has to be a full Rebuild rather than
    // a Redraw.
    _firstTimeRendering = true;
    _needToRedraw = true;
    if (Rope* previous = _rope.Get(); previous != nullptr && previous != &rope)
        previous->RemoveRopeJob(*this);
    // Registers once per rope, since AddRopeJob would accept the same renderer twice and schedule
    // it twice.
    if (_rope.Get() != &rope)
        rope.AddRopeJob(*this);
    _rope = &rope;
}

bool RopeMeshRenderer::ValidateRopeDifference(std::span<const Engine::Vector3> ropePoints)
{
    if (ropePoints.empty())
        return false;
    const size_t count = std::min(ropePoints.size(), _previousPoints.size());
    for (size_t i = 0; i < count; ++i)
    {
        const Engine::Vector3 d = ropePoints[i] - _previousPoints[i];
        // The comparison is with the last accepted points, not the last frame's, so slow drift
        // adds up: 0.0000004 a frame passes the threshold on the third frame. One moved point is
        // enough to store the whole set.
        if (std::abs(d.x) + std::abs(d.y) + std::abs(d.z) > 0.000001f)
        {
            Utilities::CopySafe<Engine::Vector3>(ropePoints, 0, _previousPoints, 0, static_cast<int>(count));
            return true;
        }
    }
    return false;
}

Engine::JobHandle RopeMeshRenderer::ScheduleRopeJob(Rope& rope, const Engine::JobHandle& previousHandle)
{
    if (!_smoothedCurve.IsCreated())
        return previousHandle;
    // Runs before the frame's jobs start: the previous step's particles are compared.
    _needToRedraw = ValidateRopeDifference(rope.Points().AsSpan());
    // The matrix is taken now, after UpdateRope has moved the object onto its first particle, so
    // the local points fit the transform the tube is drawn with.
    SmoothPointsJob job{rope.Points().AsSpan(), _smoothedCurve.AsSpan(), subdivisions,
                        rope.GetTransform().WorldToLocalMatrix()};
    return job.Schedule(GetRuntime().Jobs(), previousHandle);
}

void RopeMeshRenderer::UpdateRender(Rope&)
{
    Engine::TubeRenderer* tube = _tubeRenderer.Get();
    if (!_needToRedraw || tube == nullptr || !_smoothedCurve.IsCreated())
        return;
    tube->SetPoints(_smoothedCurve.AsSpan());
    if (_firstTimeRendering)
    {
        tube->Rebuild();
        _firstTimeRendering = false;
    }
    else
        tube->Redraw();
}

void RopeMeshRenderer::Dispose()
{
    _smoothedCurve.Dispose();
}

} // namespace Velmora::Cordelle
