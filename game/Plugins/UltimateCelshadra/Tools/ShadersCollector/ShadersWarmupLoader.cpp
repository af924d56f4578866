/*
 * Runs the one-time shader warm-up as a routine spread over frames. It first compares the stored
 * version with its own, then warms the listed shaders in one go, then shows the database's
 * templates one after another in front of the camera. The version is written back only after the
 * last template, so an early exit on any path leaves the stored value as it was. The camera, the
 * database path and the container must be set before the template stage begins.
 */
#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersWarmupLoader.h"

#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersLayoutDatabase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"
#include "engine/storage/PreferenceStore.h"

#include <chrono>

namespace UltimateCelshadra::ShadersCollector
{

BIRDTOWN_REGISTER_COMPONENT(ShadersWarmupLoader)

void ShadersWarmupLoader::Serialize(Engine::Archive& archive)
{
    archive.Field("shadersVersion", shadersVersion);
    archive.Field("renderCamera", renderCamera);
    archive.Field("database", database);
    archive.Field("shaderVariantCollection", shaderVariantCollection);
}

Engine::Routine ShadersWarmupLoader::WarmupProgressively()
{
    Engine::PreferenceStore& preferences = GetRuntime().Preferences();
    // A missing key reads as -1, so the default version 0 still counts as not warmed on a first
    // launch. Any difference triggers a warm-up, a lower number as well as a higher one.
    if (preferences.GetInt(WarmVersionKey, -1) == shadersVersion)
    {
        Engine::Log::Info("[ShadersWarmupLoader] Shaders already warmed up");
        co_return;
    }
    Engine::Log::Info("[ShadersWarmupLoader] Starting shader warmup");
    // A steady clock keeps the logged time right if the system clock is changed; the time includes
    // the frames waited through, not just the work.
    const auto started = std::chrono::steady_clock::now();

    Engine::RenderAssets& renderAssets = Engine::RenderWorld::Of(GetRuntime()).Assets();
    // A name that fails to load is logged and passed over; it neither stops the run nor keeps the
    // version from being stored.
    for (const std::string& name : shaderVariantCollection)
    {
        std::string error;
        if (std::shared_ptr<Engine::Shader> shader = renderAssets.TryLoadShader(name, &error))
            shader->WarmUp();
        else
            Engine::Log::Error("[ShadersWarmupLoader] No shader '{}' to warm up: {}", name, error);
    }
    // Puts the shader batch and the first template in different frames. With three templates the
    // batch runs in frame 1, the templates appear in frames 2, 3 and 4, and the routine ends in
    // frame 5.
    co_await Engine::WaitForNextFrame{};

    // Without a camera or templates there is nothing to show; the version stays unstored, so a fixed build
    // warms up at its next launch.
    if (!renderCamera || database.Empty() || _container == nullptr)
    {
        Engine::Log::Error("[ShadersWarmupLoader] A warm-up needs a render camera and a database; none was run");
        co_return;
    }
    std::shared_ptr<ShadersLayoutDatabase> layouts;
    try
    {
        layouts = ShadersLayoutDatabase::Load(GetRuntime().Assets(), database.Path);
    }
    catch (const Engine::SerializationError& e)
    {
        Engine::Log::Error("[ShadersWarmupLoader] {}", e.what());
        co_return;
    }

    for (const Engine::AssetPath& prefab : layouts->warmedPrefabs)
    {
        // Fetched again for each template because the camera may be destroyed while the routine is
        // suspended; in that case the run ends with no version stored.
        Engine::Camera* camera = renderCamera.Get();
        if (camera == nullptr)
            co_return;
        Engine::Transform& view = camera->GetTransform();
        Engine::GameObject* shown = _container->InstantiateTemplate(prefab.Path, &view);
        if (shown == nullptr)
        {
            // A skipped template uses up no frame, since the loop goes on before the wait.
            Engine::Log::Error("[ShadersWarmupLoader] Template '{}' could not be made; skipped", prefab.Path);
            continue;
        }
        // Placed ten units along the camera's forward axis, with a fixed world yaw of -90 degrees
        // whatever way the camera faces.
        shown->GetTransform().SetPositionAndRotation(view.GetPosition() + view.Forward() * 10.0f,
                                                     Engine::Euler(0.0f, -90.0f, 0.0f));
        // The object has to exist across a frame boundary to be drawn; destroying it before this
        // wait would compile nothing.
        co_await Engine::WaitForNextFrame{};
        Engine::Object::Destroy(shown);
    }

    const auto elapsed = std::chrono::steady_clock::now() - started;
    Engine::Log::Info("[ShadersWarmupLoader] Pipeline warmup completed in {} ms",
                      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    preferences.SetInt(WarmVersionKey, shadersVersion);
    preferences.Save();
}

} // namespace UltimateCelshadra::ShadersCollector
