#pragma once
// Turns scene and template documents into game objects and back.
//
// Document: {"objects": [object...]}; object: {"id", "name", "active", "layer", "tag",
// "transform": {"position", "rotation", "scale"}, "components": [{"type": "Name", "enabled", fields...}],
// "children": [object...]} or {"template": "templates/Path", overrides..., "children": [...]}.
// Ids are local to a file and used by {"ref": id} references.
// Instantiation creates everything first and fills fields second, so references may point
// forwards. It raises no life-cycle callbacks: the caller activates the roots. On any error
// it destroys what it made and throws SerializationError. Main thread only.

#include "engine/serialization/Archive.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Engine
{

class Scene;
class Transform;
class AssetDatabase;

class SceneSerializer
{
public:
    // Levels of "children" below a root, counted through templates; deeper files are refused.
    static constexpr int MaxHierarchyDepth = 64;

    static std::vector<GameObject*> Instantiate(const nlohmann::json& document, const std::string& file, Scene& scene,
                                                Transform* parent, AssetDatabase& assets);
    // Writes the subtrees of `roots`; references to objects outside them are written by instance id, which
    // Instantiate resolves to that object while it lives in the scene instantiated into (a deep copy).
    static nlohmann::json Write(const std::vector<GameObject*>& roots);
};

} // namespace Engine
