/*
 * Builds the scene objects that the GPU skinning tests work on. MakeRig creates the root and its
 * bones, takes the mesh from the caller or from RigMesh, hands mesh, bones and material to the
 * skinned renderer and adds the FlexmeshRenderer last. The bone count and the metre between bones
 * are assumed both by RigMesh's weights and bind poses and by MakeRig's transforms, so a change to
 * one side needs the same change on the other.
 */
#pragma once
// A small skinned person for the GPU skinning tests: a chain of bones under a root and a strip of quads
// along them, each vertex weighted to up to `influences` neighbouring bones, optionally with a blend shape
// that lifts the strip's tip; the skinned renderer's object then gets a FlexmeshRenderer.

#include "Plugins/Flexmesh/FlexmeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace FlexmeshTesting
{

// Plain pointers into the scene, which owns the objects: after the root is destroyed none of them
// may be followed. Bones is in bone index order.
struct Rig
{
    Engine::GameObject* Root = nullptr;
    std::vector<Engine::Transform*> Bones;
    Engine::SkinnedMeshRenderer* Skinned = nullptr;
    VLM::Flexmesh::FlexmeshRenderer* Flex = nullptr;
};

struct RigOptions
{
    int Bones = 3;
    // RigMesh fills this many entries of a BoneWeight and divides by their sum, so it must be at
    // least 1 and at most the four entries there are.
    int Influences = 2;
    bool BlendShape = false;
    // Every bone straight under the root (large counts stay cheap), not a chain.
    bool FlatBones = false;
    std::shared_ptr<Engine::Material> Material;
    Engine::Vector3 Position{0.0f};
};

// Bone b sits 1 m above bone b - 1; the strip has two vertices per half metre.
inline std::shared_ptr<Engine::Mesh> RigMesh(const RigOptions& options)
{
    auto mesh = std::make_shared<Engine::Mesh>("RigMesh");
    const int rows = std::max(2, options.Bones * 2);
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::BoneWeight> weights;
    for (int r = 0; r < rows; ++r)
    {
        float y = static_cast<float>(r) * 0.5f;
        for (float x : {-0.25f, 0.25f})
        {
            positions.emplace_back(x, y, 0.0f);
            normals.emplace_back(0.0f, 0.0f, -1.0f);
            Engine::BoneWeight w;
            float total = 0.0f;
            for (int k = 0; k < options.Influences; ++k)
            {
                // With three bones and two influences, y = 1.5 gives bones 1 and 2 weights of 1
                // and 1/2, which the division below turns into 2/3 and 1/3. At y = 2.5 the clamp
                // names bone 2 twice, and the weights still sum to 1.
                int bone = std::min(options.Bones - 1, static_cast<int>(y) + k);
                w.BoneIndex[static_cast<size_t>(k)] = bone;
                w.Weight[static_cast<size_t>(k)] = 1.0f / static_cast<float>(k + 1);
                total += w.Weight[static_cast<size_t>(k)];
            }
            for (float& f : w.Weight)
                f /= total;
            weights.push_back(w);
        }
    }
    std::vector<int> triangles;
    for (int r = 0; r + 1 < rows; ++r)
    {
        int a = r * 2;
        triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetTriangles(triangles);
    mesh->SetBoneWeights(weights);
    // A bind pose undoes the height its bone has at rest in the chain (bone 2 gets a shift of -2),
    // so the resting strip keeps its modelled shape.
    std::vector<Engine::Matrix4x4> bindPoses;
    for (int b = 0; b < options.Bones; ++b)
        bindPoses.push_back(
            glm::translate(Engine::Matrix4x4(1.0f), Engine::Vector3(0.0f, -static_cast<float>(b), 0.0f)));
    mesh->SetBindPoses(bindPoses);
    if (options.BlendShape)
    {
        std::vector<Engine::Vector3> deltas(positions.size(), Engine::Vector3(0.0f));
        // The last two vertices are the top row of the strip.
        deltas[deltas.size() - 1] = Engine::Vector3(0.0f, 0.0f, 0.4f);
        deltas[deltas.size() - 2] = Engine::Vector3(0.0f, 0.0f, 0.4f);
        mesh->AddBlendShapeFrame("Blink", 100.0f, deltas);
    }
    return mesh;
}

// A mesh passed in replaces RigMesh's: the influences and blend shape options then have no effect,
// and its weights must fit the bone count.
inline Rig MakeRig(Engine::Scene& scene, const std::string& name, const RigOptions& options = {},
                   std::shared_ptr<Engine::Mesh> mesh = nullptr)
{
    Rig rig;
    rig.Root = &scene.CreateGameObject(name);
    rig.Root->GetTransform().SetPosition(options.Position);
    Engine::Transform* parent = &rig.Root->GetTransform();
    std::vector<Engine::Ref<Engine::Transform>> bones;
    for (int b = 0; b < options.Bones; ++b)
    {
        Engine::GameObject& bone = scene.CreateGameObject(fmt::format("{}_Bone{}", name, b), parent);
        bone.GetTransform().SetLocalPosition(Engine::Vector3(0.0f, b == 0 ? 0.0f : 1.0f, 0.0f));
        rig.Bones.push_back(&bone.GetTransform());
        bones.emplace_back(&bone.GetTransform());
        if (!options.FlatBones)
            parent = &bone.GetTransform();
    }
    Engine::GameObject& skin = scene.CreateGameObject(fmt::format("{}_Skin", name), &rig.Root->GetTransform());
    rig.Skinned = skin.AddComponent<Engine::SkinnedMeshRenderer>();
    rig.Skinned->SetSharedMesh(mesh ? mesh : RigMesh(options));
    rig.Skinned->SetBones(bones);
    rig.Skinned->SetSharedMaterial(options.Material);
    // Added once mesh, bones and material are set, because the component looks for its skinned
    // renderer while it is being added.
    rig.Flex = skin.AddComponent<VLM::Flexmesh::FlexmeshRenderer>();
    return rig;
}

} // namespace FlexmeshTesting
