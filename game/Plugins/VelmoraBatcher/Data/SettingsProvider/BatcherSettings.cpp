/*
 * Reads the batcher's settings from a JSON record and falls back to defaults when loading throws a
 * standard exception.
 */
#include "Plugins/VelmoraBatcher/Data/SettingsProvider/BatcherSettings.h"

#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

#include <exception>

namespace Velmora::Batcher
{

BatcherSettings BatcherSettings::Load(Engine::AssetDatabase& assets)
{
    BatcherSettings settings;
    try
    {
        const nlohmann::json& j = assets.LoadJson(SettingsPath);
        // A missing key takes the fallback given here; a value of the wrong type throws into the
        // catch below.
        settings.enabled = j.value("enabled", true);
        // The mode only selects which error is logged; settings.batchMode stays Default.
        const int mode = j.value("batchMode", 0);
        if (mode == static_cast<int>(BatchMode::CompressedAndBaked))
            Engine::Log::Error("[VelmoraBatcher] batch mode CompressedAndBaked is not supported; merging in Default");
        else if (mode != 0)
            Engine::Log::Error("[VelmoraBatcher] unknown batch mode {}; merging in Default", mode);
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error("[VelmoraBatcher] settings '{}' not loaded ({}); using defaults", SettingsPath, e.what());
    }
    return settings;
}

} // namespace Velmora::Batcher
