#pragma once
// Holds the mesh a MeshRenderer on the same object draws: a primitive by name ("Cube",
// "Sphere", ...) or a mesh asset ("meshes/Bench"), or one set in code. `GetMesh()` makes this
// filter's own copy on first access (edits then touch no other user). Main thread only.

#include "engine/core/Component.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <string>

namespace Engine
{

class Mesh;

class MeshFilter : public Component
{
public:
    static constexpr bool UniqueComponent = true;

    void Serialize(Archive& archive) override;

    // The shared mesh (loaded from the data on first use); null when none or it failed to load.
    const std::shared_ptr<Mesh>& SharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy.
    std::shared_ptr<Mesh> GetMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    void Resolve() const;

    std::string _primitive;
    AssetPath _meshPath;
    mutable std::shared_ptr<Mesh> _mesh;
    mutable bool _resolved = true;
    bool _ownCopy = false;
};

} // namespace Engine
