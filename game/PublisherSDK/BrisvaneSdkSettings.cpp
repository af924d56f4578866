/*
 * Loads the SDK settings from a JSON asset and turns a failure into a log line, so the caller
 * receives a settings object either way.
 */
#include "PublisherSDK/BrisvaneSdkSettings.h"

#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

BrisvaneSdkSettings BrisvaneSdkSettings::Load(Engine::AssetDatabase& assets)
{
    // Declared outside the try so that it can still be returned after an exception.
    BrisvaneSdkSettings settings;
    try
    {
        const nlohmann::json& document = assets.LoadJson(AssetPath);
        BrisvaneJsonReader reader(document, "settings");
        settings.Read(reader);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[BrisvaneManager] The SDK settings could not be read, using the defaults: {}",
                           error.what());
    }
    return settings;
}
