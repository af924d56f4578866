#pragma once
// Warms shader variants up while the game loads: shows each template of its database in front of a camera
// for one rendered frame, so the draws compile their programs before play needs them, and remembers in the
// preference store ("ShadersWarmVersion") which `shadersVersion` has been warmed so later launches skip it.
// It does nothing on its own: a loading step runs WarmupProgressively. A scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

namespace Engine
{
class Camera;
class DiContainer;
} // namespace Engine

namespace UltimateCelshadra::ShadersCollector
{

class ShadersWarmupLoader final : public Engine::Behaviour
{
public:
    static constexpr const char* WarmVersionKey = "ShadersWarmVersion";

    void Construct(Engine::DiContainer& container) { _container = &container; }
    void Serialize(Engine::Archive& archive) override;

    // Ends in its first frame when this version is already warmed; otherwise in the (templates + 2)-th frame,
    // having stored the version. A run stopped part-way stores nothing, so the next launch warms up again.
    Engine::Routine WarmupProgressively();

private:
    int shadersVersion = 0;
    Engine::Ref<Engine::Camera> renderCamera;
    // A ShadersLayoutDatabase asset.
    Engine::AssetPath database;
    // Shaders whose plain variants are compiled in one go before the templates; optional.
    std::vector<std::string> shaderVariantCollection;

    Engine::DiContainer* _container = nullptr;
};

} // namespace UltimateCelshadra::ShadersCollector
