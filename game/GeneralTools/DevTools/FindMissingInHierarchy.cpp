#include "GeneralTools/DevTools/FindMissingInHierarchy.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

BIRDTOWN_REGISTER_COMPONENT(FindMissingInHierarchy)

namespace
{

void Visit(const nlohmann::json& object, std::vector<std::string>& missing)
{
    if (!object.is_object())
        return;
    std::string name = object.value("name", std::string());
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (const nlohmann::json& component : *components)
        {
            auto type = component.is_object() ? component.find("type") : component.end();
            bool known = type != component.end() && type->is_string() &&
                         Engine::ComponentRegistry::Find(type->get<std::string>()) != nullptr;
            if (known)
                continue;
            Engine::Log::Error("Missing script on: {}", name);
            missing.push_back(name);
        }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const nlohmann::json& child : *children)
            Visit(child, missing);
}

} // namespace

std::vector<std::string> FindMissingInHierarchy::FindMissing(const nlohmann::json& document)
{
    std::vector<std::string> missing;
    if (auto objects = document.is_object() ? document.find("objects") : document.end();
        objects != document.end() && objects->is_array())
        for (const nlohmann::json& object : *objects)
            Visit(object, missing);
    else
        Engine::Log::Error("[FindMissingInHierarchy] The document has no \"objects\" list");
    return missing;
}
