#pragma once
// Loads scene documents the way SceneManager does, into a throwaway scene of one runtime kept for the whole
// process, minus activation: the objects hang under an inactive holder, so no Awake runs without the contexts a
// real scene load installs first. What loaded is then written out, and the written document must load too.
// A rejected document (SerializationError) is a pass; any other failure aborts, which the fuzzer reports.

#include "engine/core/Clock.h"
#include "engine/runtime/Runtime.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Fuzz
{

class SceneFuzzHarness
{
public:
    static SceneFuzzHarness& Get();

    // The document in the asset at assetPath, read afresh.
    void LoadAsset(const std::string& assetPath);
    // The template in the asset at assetPath, read afresh, as a scene reaches it: an object naming it, once
    // plainly and once with the overrides a scene may put on a template instance.
    void LoadTemplate(const std::string& assetPath);

private:
    void LoadDocument(const nlohmann::json& document, const std::string& file);

    SceneFuzzHarness();

    Engine::ManualClock _clock;
    Engine::Runtime _runtime;
};

} // namespace Fuzz
