#pragma once
// The one mesh batcher of the process. Batch groups register while enabled; once per frame, just
// before rendering, it applies the queued registrations, asks every group whether its merged mesh
// stays, is rebuilt or is hidden, hashes what each group selected so unchanged content is never
// rebuilt, lays the rebuilt meshes out, merges them all in one parallel job straight into writable
// mesh data and applies it. On request it also merges given meshes into one (CreateSingleMeshBatch).
// Made on first use, made again after Dispose. Main thread only.

#include "Plugins/VelmoraBatcher/Core/IBatchGroup.h"
#include "Plugins/VelmoraBatcher/Data/BatchData.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"
#include "Plugins/VelmoraBatcher/Data/ListChangeRequest.h"
#include "Plugins/VelmoraBatcher/Data/SettingsProvider/BatcherSettings.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/assets/VertexAttributeDescriptor.h"

#include <chrono>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine
{
class BeforeRenderHook;
class Mesh;
class MeshRenderer;
class Runtime;
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine

namespace Velmora::Batcher
{

// How a skinned merge recognises a bone that several parts share.
enum class SkinnedBatchSortingMode
{
    BindPose = 0, // the same bone with a bit-identical bind-pose matrix
    Name = 1,     // equal transform names
};

class VMBatcher
{
public:
    static constexpr int MAX_INSTANCING_BUFFER_SIZE = 256;

    // The options of a single-mesh merge.
    struct SingleBatchConfig
    {
        bool ignoreTangents = false;
        bool batchOnlyBaseAttributes = false;
        bool batchSimplifiedMesh = false;
        bool compressAllAttributes = false;

        static SingleBatchConfig Default() { return {}; }
        // Throws std::invalid_argument for half positions without the compressed format.
        void Validate() const;
    };

    static VMBatcher& Instance();
    static bool HasInstance() { return _initialized; }
    static int AvailableThreads();

    ~VMBatcher();
    VMBatcher(const VMBatcher&) = delete;
    VMBatcher& operator=(const VMBatcher&) = delete;

    void RegisterGroup(IBatchGroup& group);
    void RemoveGroup(IBatchGroup& group);
    // Unhooks and frees the scratch; the next Instance() is a fresh batcher.
    void Dispose();

    const std::vector<IBatchGroup*>& Groups() const { return _groups; }
    BatcherSettings& Settings() { return _settings; }
    bool IsStopWatchRunning() const { return _stopWatchRunning; }

    // Merges the first `batchSize` meshes (each through its matrix, then the parent's world-to-local
    // matrix in the default format) into `resultMesh`: one triangle sub-mesh with every index, base
    // vertices applied. Nothing changes when a mesh is empty. Throws std::invalid_argument off the main
    // thread or for a refused config.
    static void CreateSingleMeshBatch(std::span<const std::shared_ptr<Engine::Mesh>> meshes,
                                      std::span<const Engine::Matrix4x4> transforms,
                                      const Engine::Transform& parentTransform, Engine::Mesh& resultMesh,
                                      SingleBatchConfig config);
    static void CreateSingleMeshBatch(std::span<const std::shared_ptr<Engine::Mesh>> meshes,
                                      std::span<const Engine::Matrix4x4> transforms,
                                      const Engine::Transform& parentTransform, int batchSize, Engine::Mesh& resultMesh,
                                      SingleBatchConfig config);
    // The same with the parent's world-to-local matrix given directly.
    static void CreateSingleMeshBatch(std::span<const std::shared_ptr<Engine::Mesh>> meshes,
                                      std::span<const Engine::Matrix4x4> transforms,
                                      const Engine::Matrix4x4& worldToParent, int batchSize, Engine::Mesh& resultMesh,
                                      SingleBatchConfig config);

    // Skinned merges. Each returns a new skinned mesh whose bounds are in the root bone's space (as a
    // skinned renderer with that root bone culls them), or null with a logged error when a source cannot
    // be merged as it stands (a missing mesh or bone, an influence naming a bone the part does not have);
    // nothing is changed then. Main thread only.
    //
    // Joins the renderers' meshes and skeletons; a bone the parts share is kept once. `batchedBones`
    // receives the kept bones for the renderer that shows the mesh (with `rootBone` as its root).
    static std::shared_ptr<Engine::Mesh>
    CreateSingleSkinnedBatch(std::span<Engine::SkinnedMeshRenderer* const> skinnedRenderers,
                             const Engine::Transform& rootBone,
                             std::vector<Engine::Ref<Engine::Transform>>& batchedBones);
    // The same over given lists: `allBones` and `allBindPoses` are the parts' skeletons one after the
    // other, `allBoneOffsets[i]` where mesh i's bones begin; `matrices` place each mesh (for the bounds).
    static std::shared_ptr<Engine::Mesh> CreateSingleSkinnedBatch(
        std::span<const std::shared_ptr<Engine::Mesh>> meshes, std::span<const Engine::Matrix4x4> matrices,
        std::span<const Engine::Ref<Engine::Transform>> allBones, std::span<const int> allBoneOffsets,
        std::span<const Engine::Matrix4x4> allBindPoses, const Engine::Transform& rootBone,
        std::vector<Engine::Ref<Engine::Transform>>& batchedBones, SkinnedBatchSortingMode sortingMode);
    // The skinned renderer's mesh with the plain meshes of `meshRenderersToAttach` added, each bound
    // wholly to the bone nearest its renderer, on the skinned renderer's own skeleton (`batchedBones`).
    static std::shared_ptr<Engine::Mesh>
    AttachRegularMeshesToSkinned(const Engine::SkinnedMeshRenderer& skinnedMeshRenderer,
                                 std::span<Engine::MeshRenderer* const> meshRenderersToAttach,
                                 const Engine::Transform& rootBone,
                                 std::vector<Engine::Ref<Engine::Transform>>& batchedBones);
    // A copy of a plain mesh named "<name>_Skinned", bound wholly to one bone so that it is drawn where
    // `meshTransform` places it now and then follows that bone: the nearest of `bones` (or
    // `meshTransform` itself when none exists), a given bone, or the root bone.
    static std::shared_ptr<Engine::Mesh> ConvertToSkinnedMeshSlow(const Engine::Mesh& originalMesh,
                                                                  std::span<const Engine::Ref<Engine::Transform>> bones,
                                                                  const Engine::Transform& meshTransform,
                                                                  const Engine::Transform*& closestBone);
    static std::shared_ptr<Engine::Mesh> ConvertToSkinnedMeshSlow(const Engine::Mesh& originalMesh,
                                                                  const Engine::Transform& meshTransform,
                                                                  const Engine::Transform& bone);
    // The bone of `bones` whose world position is nearest `point` (the first of equals); -1 when none exists.
    static int FindClosestBone(std::span<const Engine::Ref<Engine::Transform>> bones, const Engine::Vector3& point);
    // XXH32 (seed 0) of the name's UTF-16 code units, low byte first.
    static uint32_t HashManaged(std::string_view name);

    // The frame loop; the before-render hook calls it. Public for tests that drive frames by hand.
    void BatchMeshes();
    static uint64_t CalculateBatchHash(std::span<const int32_t> rows);

private:
    VMBatcher();
    void Hook(Engine::Runtime& runtime);
    void Unhook();
    void UpdateGroups();
    void ProcessGroup(const ListChangeRequest<IBatchGroup*>& request);
    int GroupsPostBatchUpdate(const std::vector<IBatchGroup*>& groups);
    void EndBatchLoop();

    static inline VMBatcher* _instance = nullptr;
    static inline bool _initialized = false;
    static inline int _threads = 0;

    BatcherSettings _settings;
    std::vector<int> _groupIds;
    std::vector<IBatchGroup*> _groups;
    ChangeRequestSet<IBatchGroup*> _modificationRequests;
    std::vector<IBatchGroup*> _groupsToBatch;
    std::vector<BatchData> _batchData;
    float _lastUpdateTime = -1.0f;
    std::vector<Engine::VertexAttributeDescriptor> _temporaryManualAttributesList;
    BatchData _temporaryManualBatch;
    std::vector<BatchElementData> _elementsData;
    std::vector<ElementIndex> _temporaryNonBatchableIndexes;
    std::chrono::steady_clock::time_point _stopWatchStart;
    bool _stopWatchRunning = false;
    std::vector<std::shared_ptr<Engine::Mesh>> _resultMeshes;
    int _totalBatchedVerticesCount = 0;
    int _totalElements = 0;
    int _totalBatchedGroups = 0;
    int _totalBatchedMeshes = 0;
    int _currentMeshesToBatch = 0;
    std::vector<IBatchGroup*> _groupsToExclude;
    std::vector<int32_t> _hashData;

    Engine::BeforeRenderHook* _hook = nullptr;
    Engine::ScopedConnection _beforeRender;
    Engine::ScopedConnection _hookDestroying;
};

} // namespace Velmora::Batcher
