/*
 * Turns a document into objects, writes those objects back out as a document, and loads that one
 * in turn. Both public entry points clear the asset cache first, since the file behind a path may
 * have been rewritten since the last input, and both end in LoadDocument. A SerializationError on
 * the first load is logged and ends the attempt, while one on the written form aborts the process.
 * Each LoadDocument call has a scene of its own; the runtime and its world are shared by all
 * calls.
 */
#include "SceneFuzzHarness.h"

#include "FuzzContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serialization/SceneSerializer.h"

#include <cstdio>
#include <cstdlib>

namespace Fuzz
{

namespace
{
Engine::RuntimeOptions Options()
{
    Engine::RuntimeOptions options;
    options.ContentDirectory = FuzzContent::Get().Root().string();
    options.DataDirectory = (FuzzContent::Get().Root() / "data").string();
    options.JobWorkers = 0;
    return options;
}
} // namespace

SceneFuzzHarness& SceneFuzzHarness::Get()
{
    // Never destroyed: the fuzzer exits from inside its loop, after statics the runtime still uses are gone.
    static SceneFuzzHarness* harness = new SceneFuzzHarness;
    return *harness;
}

// Options() makes the content folder before the runtime starts. _clock must stay declared before
// _runtime, which is given its address.
SceneFuzzHarness::SceneFuzzHarness() : _runtime(Options(), &_clock) {}

void SceneFuzzHarness::LoadAsset(const std::string& assetPath)
{
    _runtime.Assets().ClearCache();
    const nlohmann::json* document = nullptr;
    try
    {
        document = &_runtime.Assets().LoadJson(assetPath);
    }
    catch (const Engine::SerializationError& e)
    {
        Engine::Log::Info("[SceneFuzzHarness] refused: {}", e.what());
        return;
    }
    // The document still belongs to the asset database, so the cache must not be cleared before
    // this returns.
    LoadDocument(*document, assetPath);
}

void SceneFuzzHarness::LoadTemplate(const std::string& assetPath)
{
    _runtime.Assets().ClearCache();
    nlohmann::json plain = nlohmann::json::object({{"template", assetPath}});
    nlohmann::json overridden = plain;
    overridden["name"] = "Instance";
    overridden["active"] = false;
    overridden["layer"] = 5;
    overridden["children"] = nlohmann::json::array({nlohmann::json::object({{"name", "Extra"}})});
    // Two separate documents, so a refusal of the plain instance does not keep the overridden one
    // from being tried.
    LoadDocument(nlohmann::json::object({{"objects", nlohmann::json::array({plain})}}), "fuzz/Scene");
    LoadDocument(nlohmann::json::object({{"objects", nlohmann::json::array({overridden})}}), "fuzz/Scene");
}

void SceneFuzzHarness::LoadDocument(const nlohmann::json& document, const std::string& file)
{
    Engine::Scene scene(_runtime.GetWorld(), "Fuzz");
    Engine::GameObject& holder = scene.CreateGameObject("Holder");
    holder.SetActive(false);
    Engine::Transform* parent = &holder.GetTransform();
    std::vector<Engine::GameObject*> roots;
    try
    {
        roots = Engine::SceneSerializer::Instantiate(document, file, scene, parent, _runtime.Assets());
    }
    catch (const Engine::SerializationError& e)
    {
        Engine::Log::Info("[SceneFuzzHarness] refused: {}", e.what());
        return;
    }
    nlohmann::json written = Engine::SceneSerializer::Write(roots);
    try
    {
        Engine::SceneSerializer::Instantiate(written, "<written>", scene, parent, _runtime.Assets());
    }
    catch (const Engine::SerializationError& e)
    {
        std::fprintf(stderr, "[SceneFuzzHarness] a loaded document, written out, does not load: %s\n", e.what());
        std::abort();
    }
}

} // namespace Fuzz
