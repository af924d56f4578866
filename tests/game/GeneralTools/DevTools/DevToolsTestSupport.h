#pragma once
// Builds developer-tool objects from scene documents on the test runtime, as a scene load would.

#include "support/RuntimeFixture.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace DevToolsTestSupport
{

inline std::vector<Engine::GameObject*> Instantiate(Engine::Runtime& runtime, const nlohmann::json& objects)
{
    nlohmann::json document = {{"objects", objects}};
    runtime.Behaviours().BeginBatch();
    auto roots = Engine::SceneSerializer::Instantiate(document, "test.json", runtime.Scenes().PersistentScene(),
                                                      nullptr, runtime.Assets());
    runtime.Behaviours().EndBatch(roots);
    return roots;
}

// Reads `fields` into `component` as scene data would, with {"ref": n} naming objects[n].
inline void ReadFields(Engine::Component& component, nlohmann::json fields,
                       const std::map<int, Engine::GameObject*>& objects = {})
{
    Engine::SerializationContext context;
    context.File = "test.json";
    context.ResolveObject = [&objects](const nlohmann::json& reference) -> Engine::GameObject*
    {
        auto it = objects.find(reference.at("ref").get<int>());
        return it != objects.end() ? it->second : nullptr;
    };
    Engine::JsonArchive archive(Engine::Archive::Mode::Read, fields, context);
    component.Serialize(archive);
}

} // namespace DevToolsTestSupport
