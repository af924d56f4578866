#pragma once
// Builds developer-tool objects from scene documents on the test runtime, as a scene load would.

#include "support/RuntimeFixture.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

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

} // namespace DevToolsTestSupport
