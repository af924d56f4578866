#pragma once
// Puts the skinned mesh of the skinned renderer on its object under GPU skinning: on initialisation it
// takes that renderer's mesh, material, bones and bind poses, gives the mesh a place in the shared
// vertex store the skinning program writes (in world space), switches the skinned renderer off, and from
// then on is drawn with every other GPU-skinned mesh while it is enabled. Blend-shape weights set on the
// skinned renderer (a face's blink) are morphed on the GPU from the next frame on. A component; main
// thread only.

#include "GeneralTools/StaticList/IStaticListElement.h"
#include "Plugins/Flexmesh/Data/FlexmeshData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class GraphicsBuffer;
class Material;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine

namespace VLM::Flexmesh
{

class Flexmesh;
class FlexmeshMorpher;

class FlexmeshRenderer : public Engine::Behaviour, public IStaticListElement
{
public:
    FlexmeshRenderer();
    ~FlexmeshRenderer() override;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Does nothing when already initialised, or (logged, false) when the object has no skinned renderer
    // with a skinned mesh; the skinned renderer then stays as it is.
    bool Initialize();
    bool IsInitialized() const { return _initialized; }
    // Initialised and registered: the GPU draws it (from the frame after registration on).
    bool IsDrawnOnGpu() const { return _initialized && _addedToList; }

    // The shared store and the sub-mesh that holds only this renderer's triangles, in world space (draw
    // with the identity matrix); false while not drawn on the GPU. Outlines of GPU-skinned people draw it.
    bool GetGpuCopy(std::shared_ptr<Engine::Mesh>& store, int& subMesh) const;

    // Throws std::logic_error "This FlexmeshRenderer does not have blendshapes." without blend shapes.
    void SetBlendShapeWeight(int index, float weight);

    bool HasBlendShapes() const { return _hasBlendShapes; }
    Engine::SkinnedMeshRenderer* SkinnedRenderer() const { return _skinnedMeshRenderer.Get(); }
    const std::shared_ptr<Engine::Material>& Material() const { return _material; }
    void SetMaterial(std::shared_ptr<Engine::Material> material) { _material = std::move(material); }

    bool AddedToList() const override { return _addedToList; }
    void SetAddedToList(bool added) override { _addedToList = added; }
    int ElementIndex() const override { return _elementIndex; }
    void SetElementIndex(int index) override { _elementIndex = index; }

    // What the GPU skinning system reads. The source mesh is the skinned renderer's shared mesh.
    const std::shared_ptr<Engine::Mesh>& SourceMesh() const { return _mesh; }
    const std::vector<Engine::Ref<Engine::Transform>>& Bones() const { return _bones; }
    const std::vector<Engine::Matrix4x4>& BindPoses() const { return _bindPoses; }
    std::vector<BonePair>& BonePairs() { return _bonePairs; }
    FlexmeshMorpher* Morpher() const { return _morpher.get(); }
    // Copies the skinned renderer's blend-shape weights (set by blinks and faces) into the morpher.
    void SyncBlendShapeWeights();
    // The skinned renderer was given another mesh of the same skeleton (an outline's copy with smooth
    // normals): takes it as the source; true when it did, so the store is laid out again.
    bool RefreshSourceMesh();
    // The system could not take the renderer (limits): the skinned renderer draws it again.
    void OnRegistrationRefused();

    // Settings.
    bool autoInitialize = true;
    bool skinNormals = true;
    bool skinTangents = false;

private:
    void ReleaseResources();
    bool Fits(const Engine::Mesh& mesh, size_t bones) const;
    void TakeMesh(const std::shared_ptr<Engine::Mesh>& mesh);

    Engine::Ref<Engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
    Flexmesh* _system = nullptr;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::vector<Engine::Ref<Engine::Transform>> _bones;
    std::vector<Engine::Matrix4x4> _bindPoses;
    std::vector<BonePair> _bonePairs;
    std::unique_ptr<FlexmeshMorpher> _morpher;
    // A mesh the skinned renderer was given that does not fit its skeleton (refused once, with a log line).
    const Engine::Mesh* _refusedMesh = nullptr;
    std::shared_ptr<Engine::Material> _material;
    bool _initialized = false;
    bool _awakeWasPassed = false;
    bool _hasBlendShapes = false;
    bool _addedToList = false;
    int _elementIndex = -1;
};

} // namespace VLM::Flexmesh
