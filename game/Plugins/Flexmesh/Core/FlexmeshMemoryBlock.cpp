/*
 * Flattens the bones of the listed renderers into parallel lists indexed by slot, turns them into
 * dual quaternions in two chained jobs and uploads the result. Rebuild fixes the slots,
 * ScheduleMatrices fills the working and result lists through them, and FlushBonesToGPU copies the
 * results out. The jobs write straight into these lists, so the handle ScheduleMatrices returns
 * must be completed before the next Rebuild or flush.
 */
#include "Plugins/Flexmesh/Core/FlexmeshMemoryBlock.h"

#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/assets/GraphicsBuffer.h"

#include <span>

namespace VLM::Flexmesh
{

FlexmeshMemoryBlock::FlexmeshMemoryBlock(int initialSize)
    : _globalBonePairs(initialSize), _globalBonesArray(initialSize),
      _bonesBuffer(std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Structured,
                                                            BonesBufferElements, 16, "Flexmesh Bones"))
{
    _globalBindPoses.reserve(static_cast<size_t>(initialSize));
    _globalSortedTransforms.reserve(static_cast<size_t>(initialSize));
    _globalTransformedMatrices.reserve(static_cast<size_t>(initialSize));
    _globalOffsets.reserve(256);
    _globalBonesCounts.reserve(256);
}

FlexmeshMemoryBlock::~FlexmeshMemoryBlock()
{
    _globalBonesArray.Dispose();
    _bonesBuffer->Release();
}

void FlexmeshMemoryBlock::Rebuild(const StaticList<FlexmeshRenderer>& renderers)
{
    // Clear forgets the old pairs without touching them: a destroyed renderer's pairs are gone already.
    _globalBonePairs.Clear();
    _globalBindPoses.clear();
    _globalSortedTransforms.clear();
    _globalOffsets.clear();
    _globalBonesCounts.clear();
    _globalBonesArray.Complete();
    // Taking the last entry each time leaves no gap that another entry would have to be moved
    // into.
    while (_globalBonesArray.Length() > 0)
        _globalBonesArray.RemoveAtSwapBack(_globalBonesArray.Length() - 1);
    for (FlexmeshRenderer* renderer : renderers)
    {
        // Length() counts the bind poses pushed so far, which is this renderer's first slot:
        // renderers of 3 and 5 bones get offsets 0 and 3.
        _globalOffsets.push_back(Length());
        const auto& bones = renderer->Bones();
        std::vector<BonePair>& pairs = renderer->BonePairs();
        for (size_t b = 0; b < bones.size(); ++b)
        {
            // Every working entry holds its own slot, so the entries never need sorting back into place.
            _globalSortedTransforms.emplace_back(Length());
            // Must follow the slot entry above: pushing the bind pose raises Length(), and the
            // entry would then hold its slot plus one.
            _globalBindPoses.push_back(renderer->BindPoses()[b]);
            // Keeps the address of an element in the renderer's own vector, so that vector must
            // not reallocate while the renderer is listed.
            _globalBonePairs.Add(&pairs[b]);
            _globalBonesArray.Add(bones[b].Get());
        }
        _globalBonesCounts.push_back(static_cast<int>(bones.size()));
    }
    // Sized here because the matrix job assigns by index and never grows the list.
    _globalTransformedMatrices.resize(_globalBindPoses.size());
}

Engine::JobHandle FlexmeshMemoryBlock::ScheduleMatrices(Engine::JobSystem& jobs, const Engine::JobHandle& dependsOn)
{
    SortedTransform* working = _globalSortedTransforms.data();
    Engine::JobHandle read = _globalBonesArray.ScheduleReadOnly(
        jobs, JobBatchSize,
        [working](int k, const Engine::TransformAccess& bone)
        {
            working[k].localToWorldMatrix = bone.LocalToWorldMatrix();
            working[k].position = bone.GetPosition();
        },
        dependsOn);
    // One pointer captured, so the job's callable fits in place and scheduling allocates nothing.
    Engine::JobHandle matrices = jobs.ScheduleParallelFor(
        Length(), JobBatchSize,
        [this](int k)
        {
            const size_t slot = static_cast<size_t>(k);
            _globalTransformedMatrices[slot] =
                BoneDualQuaternion(_globalSortedTransforms[slot].localToWorldMatrix, _globalBindPoses[slot]);
        },
        read);
    jobs.ScheduleBatchedJobs();
    return matrices;
}

void FlexmeshMemoryBlock::FlushBonesToGPU()
{
    if (_globalTransformedMatrices.empty())
        return;
    _bonesBuffer->SetData(std::span<const DualQuaternion>(_globalTransformedMatrices));
}

} // namespace VLM::Flexmesh
