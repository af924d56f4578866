/*
 * Moves a skinned mesh's bones along a smoothed copy of the rope's particles. Initialize sizes the
 * buffer and registers with the rope, ScheduleRopeJob chains the smoothing job behind the step,
 * and UpdateRender poses the bones once the rope has completed its jobs. The buffer passes from
 * the job back to the main thread at that completion, so neither posing nor releasing may come
 * earlier.
 */
#include "Plugins/Ropes/Renderers/RopeSkinnedMeshRenderer.h"

#include "Plugins/Ropes/Renderers/SmoothPointsJob.h"
#include "Plugins/Ropes/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Velmora::Cordelle
{

BIRDTOWN_REGISTER_COMPONENT(RopeSkinnedMeshRenderer)

RopeSkinnedMeshRenderer::~RopeSkinnedMeshRenderer()
{
    _smoothedCurve.Dispose();
}

void RopeSkinnedMeshRenderer::Serialize(Engine::Archive& archive)
{
    BaseRopeRenderer::Serialize(archive);
    archive.Field("subdivisions", subdivisions);
    archive.Field("skinnedBones", skinnedBones);
}

// Unregistering completes the rope's running step, so it has to come before the buffer the job
// writes to is released.
void RopeSkinnedMeshRenderer::OnDestroy()
{
    if (Rope* rope = _rope.Get())
        rope->RemoveRopeJob(*this);
    Dispose();
}

void RopeSkinnedMeshRenderer::Initialize(Rope& rope)
{
    subdivisions = std::max(0, subdivisions);
    _smoothedCurveLenght = SmoothPointsJob::SmoothedLength(rope.Points().Length(), subdivisions);
    _smoothedCurve.Dispose();
    _smoothedCurve = Engine::NativeArray<Engine::Vector3>(_smoothedCurveLenght);
    // For example, 80 bones over 73 smoothed points leave the last 7 where they are. This is a
    // warning and not a refusal, because UpdateRender clamps the count.
    if (static_cast<int>(skinnedBones.size()) > _smoothedCurveLenght)
        Engine::Log::Warning("[RopeSkinnedMeshRenderer] '{}' has {} bones for {} smoothed points; the last {} stay put",
                             GetGameObject().GetName(), skinnedBones.size(), _smoothedCurveLenght,
                             static_cast<int>(skinnedBones.size()) - _smoothedCurveLenght);
    if (Rope* previous = _rope.Get(); previous != nullptr && previous != &rope)
        previous->RemoveRopeJob(*this);
    // The rope's list accepts duplicates, so a second Initialize with the same rope must skip
    // this.
    if (_rope.Get() != &rope)
        rope.AddRopeJob(*this);
    _rope = &rope;
}

Engine::JobHandle RopeSkinnedMeshRenderer::ScheduleRopeJob(Rope& rope, const Engine::JobHandle& previousHandle)
{
    if (!_smoothedCurve.IsCreated())
        return previousHandle;
    // The job holds views of the rope's and this renderer's buffers, so both must stay allocated
    // until the rope completes its step.
    SmoothPointsJob job{rope.Points().AsSpan(), _smoothedCurve.AsSpan(), subdivisions,
                        rope.GetTransform().WorldToLocalMatrix()};
    return job.Schedule(GetRuntime().Jobs(), previousHandle);
}

void RopeSkinnedMeshRenderer::UpdateRender(Rope&)
{
    if (!_smoothedCurve.IsCreated())
        return;
    // The shorter of the two lists sets the range, so neither surplus bones nor surplus points are
    // indexed out of bounds.
    const size_t count = std::min(skinnedBones.size(), static_cast<size_t>(_smoothedCurve.Length()));
    for (size_t j = 0; j < count; ++j)
        if (Engine::Transform* bone = skinnedBones[j].Get())
            bone->SetLocalPosition(_smoothedCurve[static_cast<int>(j)]);
    // A second pass, because the direction between two bones is right only when both already stand
    // at their new positions. Bone 0 has no predecessor and keeps its rotation, and so does a bone
    // whose predecessor is missing.
    for (size_t j = 1; j < count; ++j)
    {
        Engine::Transform* previous = skinnedBones[j - 1].Get();
        Engine::Transform* bone = skinnedBones[j].Get();
        if (previous == nullptr || bone == nullptr)
            continue;
        // World positions are used here, although the bones were placed in local space, because
        // SetRotation takes a world rotation.
        const Engine::Vector3 up = Engine::Normalize(bone->GetPosition() - previous->GetPosition());
        bone->SetRotation(Engine::LookRotation(Engine::Vectors::Forward, up));
    }
}

void RopeSkinnedMeshRenderer::Dispose()
{
    _smoothedCurve.Dispose();
}

} // namespace Velmora::Cordelle
