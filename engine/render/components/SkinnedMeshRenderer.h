#pragma once
// Draws a mesh deformed by bones and blend shapes. Bones are transforms matched to the mesh's
// bind poses by index; blend-shape weights run 0..100 per shape. Deformation runs on the CPU at
// draw time into this renderer's own mesh (in world space when bones drive it), so the shared
// mesh is never changed; BakeMesh gives the same result for code that needs it. Culling uses
// `localBounds` around the root bone when set, else the mesh bounds. Main thread only.

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/render/components/Renderer.h"

#include <memory>
#include <vector>

namespace Engine
{

class Transform;

class SkinnedMeshRenderer : public Renderer
{
public:
    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;

    void Serialize(Archive& archive) override;
    RendererKind Kind() const override { return RendererKind::SkinnedMesh; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

    std::shared_ptr<Mesh> SharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    const std::vector<Ref<Transform>>& Bones() const { return _bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { _bones = std::move(bones); }
    Transform* RootBone() const { return _rootBone.Get(); }
    void SetRootBone(Transform* bone) { _rootBone = bone; }
    // Relative to the root bone (or this transform); zero extents mean "use the mesh bounds".
    void SetLocalBounds(const Bounds& bounds) { _localBounds = bounds; }
    bool UpdateWhenOffscreen = false;

    // 0..100; out-of-range indices are ignored with a log line.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // Writes the deformed mesh into `target`: world space scaled away (bone space relative to
    // this transform) unless `useScale`.
    void BakeMesh(Mesh& target, bool useScale = false) const;
    // The current deformed vertices and normals in world space (bones and blend shapes applied); both
    // empty without a readable mesh. For emitters that follow the skin, such as sparks on a skeleton.
    void GetWorldVertices(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const;

private:
    // Deformed positions and normals; `toWorld` true when bones were applied (world space). With
    // `directions`, the mesh's texture channel 4 (outline smooth normals) turns with the bones as well.
    // `skin` holds the bone matrices on the way.
    void Deform(std::vector<Vector3>& positions, std::vector<Vector3>& normals, bool& toWorld,
                std::vector<Matrix4x4>& skin, std::vector<Vector4>* directions = nullptr) const;

    std::shared_ptr<Mesh> _mesh;
    AssetPath _meshPath;
    std::string _primitive;
    mutable bool _resolved = true;
    std::vector<Ref<Transform>> _bones;
    Ref<Transform> _rootBone;
    Bounds _localBounds;
    std::vector<float> _weights;
    std::shared_ptr<Mesh> _deformed;
    // What the last draw deformed, copied into `_deformed`; kept so drawing every frame reuses the storage.
    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector4> _directions;
    std::vector<Matrix4x4> _skin;
};

} // namespace Engine
