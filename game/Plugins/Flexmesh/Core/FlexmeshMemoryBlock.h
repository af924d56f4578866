#pragma once
// The bone store of GPU skinning: one slot per bone of every registered renderer, in renderer order, with
// its transform, bind pose, working world matrix and dual quaternion; per renderer its bone count and the
// slot of its first bone; and the GPU buffer of bone dual quaternions the skinning program reads. The
// layout is rebuilt from the renderer list whenever that list changes (rare), so every renderer's bones
// stay contiguous where its offset says. Owned by Flexmesh; main thread, except the matrix jobs, which
// write the working and result lists between one frame routine and the next.

#include "GeneralTools/StaticList/StaticList.h"
#include "Plugins/Flexmesh/Data/FlexmeshData.h"
#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/TransformAccessArray.h"

#include <memory>
#include <vector>

namespace Engine
{
class GraphicsBuffer;
class JobSystem;
} // namespace Engine

namespace VLM::Flexmesh
{

class FlexmeshMemoryBlock
{
public:
    // Bones the GPU buffer holds: two vec4 each in 65,535 elements.
    static constexpr int MaxBones = 32767;
    static constexpr int BonesBufferElements = 65535;
    static constexpr int JobBatchSize = 128;

    explicit FlexmeshMemoryBlock(int initialSize);
    ~FlexmeshMemoryBlock();
    FlexmeshMemoryBlock(const FlexmeshMemoryBlock&) = delete;
    FlexmeshMemoryBlock& operator=(const FlexmeshMemoryBlock&) = delete;

    // Lays the bones of the listed renderers out again, slot by slot, and rebuilds counts and offsets.
    // The caller has completed the matrix jobs.
    void Rebuild(const StaticList<FlexmeshRenderer>& renderers);
    // Reads every bone's world matrix and turns it into a dual quaternion, in jobs after `dependsOn`.
    Engine::JobHandle ScheduleMatrices(Engine::JobSystem& jobs, const Engine::JobHandle& dependsOn = {});
    // Uploads the dual quaternions the last (completed) matrix jobs produced.
    void FlushBonesToGPU();

    int Length() const { return static_cast<int>(_globalBindPoses.size()); }
    const std::vector<int>& BonesCounts() const { return _globalBonesCounts; }
    const std::vector<int>& Offsets() const { return _globalOffsets; }
    const std::vector<Engine::Matrix4x4>& GlobalBindPoses() const { return _globalBindPoses; }
    const std::vector<SortedTransform>& SortedTransforms() const { return _globalSortedTransforms; }
    const std::vector<DualQuaternion>& GlobalTransformedMatrices() const { return _globalTransformedMatrices; }
    Engine::TransformAccessArray& GlobalBonesArray() { return _globalBonesArray; }
    const StaticList<BonePair>& GlobalBonePairs() const { return _globalBonePairs; }
    const std::shared_ptr<Engine::GraphicsBuffer>& BonesBuffer() const { return _bonesBuffer; }

private:
    StaticList<BonePair> _globalBonePairs;
    std::vector<Engine::Matrix4x4> _globalBindPoses;
    Engine::TransformAccessArray _globalBonesArray;
    std::vector<SortedTransform> _globalSortedTransforms;
    std::vector<DualQuaternion> _globalTransformedMatrices;
    std::vector<int> _globalOffsets;
    std::vector<int> _globalBonesCounts;
    std::shared_ptr<Engine::GraphicsBuffer> _bonesBuffer;
};

} // namespace VLM::Flexmesh
