/*
 * Walks a document as raw JSON, without creating its objects, and looks up component type names in
 * the component registry. FindMissing hands the root list to a MissingFinder, which goes depth
 * first: an object's placed template, then its own components, then its children. A template's
 * objects go through the same walk, so nested templates are followed too. A stack of template
 * paths tells which document a finding belongs to and stops endless recursion.
 */
#include "GeneralTools/DevTools/FindMissingInHierarchy.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(FindMissingInHierarchy)

namespace
{

class MissingFinder
{
public:
    explicit MissingFinder(Engine::AssetDatabase& assets) : _assets(assets) {}

    void VisitObjects(const nlohmann::json& objects)
    {
        for (const nlohmann::json& object : objects)
            Visit(object);
    }

    std::vector<FindMissingInHierarchy::Missing> Result;

private:
    void Visit(const nlohmann::json& object)
    {
        // The lookups below need a JSON object; an entry of another kind is passed over without a
        // report.
        if (!object.is_object())
            return;
        std::string name = object.value("name", std::string());
        if (auto placed = object.find("template"); placed != object.end())
            VisitTemplate(*placed, name);
        if (auto components = object.find("components"); components != object.end() && components->is_array())
            for (const nlohmann::json& component : *components)
            {
                // A component that is not an object, has no type or has a type that is not a
                // string ends up as not known, and is reported just like an unregistered name.
                auto type = component.is_object() ? component.find("type") : component.end();
                bool known = type != component.end() && type->is_string() &&
                             Engine::ComponentRegistry::Find(type->get<std::string>()) != nullptr;
                if (!known)
                    Report(name);
            }
        if (auto children = object.find("children"); children != object.end() && children->is_array())
            for (const nlohmann::json& child : *children)
                Visit(child);
    }

    // The template's own objects, reported under its path; the placement's overrides are checked by the caller.
    void VisitTemplate(const nlohmann::json& placed, const std::string& placementName)
    {
        if (!placed.is_string())
        {
            Engine::Log::Error("[FindMissingInHierarchy] '{}' in {} names its template with a {}, not a path",
                               placementName, Where(), placed.type_name());
            return;
        }
        std::string path = placed.get<std::string>();
        // Only the chain of open templates is searched, so one template may be placed many times
        // side by side and is walked each time. If a places b and b places a again, the logged
        // chain reads "a > b > a".
        if (std::find(_templates.begin(), _templates.end(), path) != _templates.end())
        {
            std::string chain;
            for (const std::string& outer : _templates)
                chain += outer + " > ";
            Engine::Log::Error("[FindMissingInHierarchy] Template '{}' places itself again ({}{}); not followed", path,
                               chain, path);
            return;
        }
        const nlohmann::json* document = nullptr;
        // Caught here, an unreadable template ends only its own branch and the walk goes on with
        // the placing object's components and children.
        try
        {
            document = &_assets.LoadJson(path);
        }
        catch (const Engine::SerializationError& e)
        {
            Engine::Log::Error("[FindMissingInHierarchy] Template '{}' placed on '{}' in {} cannot be read: {}", path,
                               placementName, Where(), e.what());
            return;
        }
        auto objects = document->is_object() ? document->find("objects") : document->end();
        if (objects == document->end() || !objects->is_array())
        {
            Engine::Log::Error("[FindMissingInHierarchy] Template '{}' has no \"objects\" list", path);
            return;
        }
        // Pushed only around the walk: the read error above still names the placing document
        // through Where, while findings inside name this template.
        _templates.push_back(path);
        VisitObjects(*objects);
        _templates.pop_back();
    }

    std::string Where() const { return _templates.empty() ? std::string("the document") : _templates.back(); }

    void Report(const std::string& name)
    {
        if (_templates.empty())
        {
            Engine::Log::Error("[FindMissingInHierarchy] Missing script on: {}", name);
            Result.push_back({name, {}});
            return;
        }
        Engine::Log::Error("[FindMissingInHierarchy] Missing script on: {} in {}", name, _templates.back());
        Result.push_back({name, _templates.back()});
    }

    Engine::AssetDatabase& _assets;
    // The templates being walked, outermost first; a path already here would recurse for ever.
    std::vector<std::string> _templates;
};

} // namespace

std::vector<FindMissingInHierarchy::Missing> FindMissingInHierarchy::FindMissing(const nlohmann::json& document,
                                                                                 Engine::AssetDatabase& assets)
{
    MissingFinder finder(assets);
    if (auto objects = document.is_object() ? document.find("objects") : document.end();
        objects != document.end() && objects->is_array())
        finder.VisitObjects(*objects);
    else
        Engine::Log::Error("[FindMissingInHierarchy] The document has no \"objects\" list");
    // Result is a member of a local object, so without the move the return would copy the list.
    return std::move(finder.Result);
}
