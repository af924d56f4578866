#pragma once
// What one read or write of serialised fields is about: the file, object and component named in
// errors, the assets that paths resolve against, and how object references are read and written.
// Owned by the serializer for the length of a load or save; main thread only.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Engine
{

class AssetDatabase;
class GameObject;

struct SerializationContext
{
    std::string File;
    std::string ObjectName;
    std::string ComponentName;
    AssetDatabase* Assets = nullptr;
    // Read mode: the object a reference names, or nullptr when it names none.
    std::function<GameObject*(const nlohmann::json& reference)> ResolveObject;
    // Write mode: the reference written for an object.
    std::function<nlohmann::json(const GameObject& object)> WriteObject;
};

} // namespace Engine
