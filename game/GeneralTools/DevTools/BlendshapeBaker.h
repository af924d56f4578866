#pragma once
// An authoring aid: bakes a skinned mesh's current blend-shape weights into a new mesh without blend shapes,
// so a posed face or body can be drawn as a plain mesh. Called from tools and tests; the caller stores the
// result. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <span>

namespace Engine
{
class Mesh;
class SkinnedMeshRenderer;
} // namespace Engine

class BlendshapeBaker final : public Engine::Behaviour
{
public:
    // `weights` holds the renderer's weight (0..100) of each blend shape of `mesh`, in index order; shapes
    // past its end count as 0. Null (logged) when there is no mesh.
    static std::shared_ptr<Engine::Mesh> Bake(const Engine::Mesh* mesh, std::span<const float> weights);
    // Bakes the renderer's mesh with the weights the renderer shows now. Null (logged) without a renderer or
    // mesh.
    std::shared_ptr<Engine::Mesh> BakeBlendshapes() const;

    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMeshRenderer;
};
