#pragma once
// A static object that hides what lies behind it on the colour-ID culling surface (an occluder): it registers
// its mesh and its placement at that moment with the scene's ColorCullingSystem while enabled. An occluder
// that moves keeps its old placement until it is enabled again. A component; main thread only.

#include "GeneralTools/StaticList/StaticListElement.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace Engine
{
class Mesh;
}

class ColorCullingSystem;

class ColorCullingOccluder final : public Engine::Behaviour, public StaticListElement
{
public:
    void Construct(ColorCullingSystem* colorCullingSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // The mesh drawn: the one named in scene data (a primitive such as "Cube", or a mesh asset path), else
    // the shared mesh of the MeshFilter on this object; null when neither is there.
    std::shared_ptr<Engine::Mesh> Mesh() const;
    void SetMesh(std::shared_ptr<Engine::Mesh> mesh) { _mesh = std::move(mesh); }

private:
    Engine::Ref<ColorCullingSystem> _colorCullingSystem;
    std::string _meshName;
    mutable std::shared_ptr<Engine::Mesh> _mesh;
};
