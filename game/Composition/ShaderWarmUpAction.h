#pragma once
// A loading step that runs the scene's shader warm-up to its end; the splash runs it between the press on
// Play and the town's load, while the loading screen covers what the warm-up shows. A scene component; main
// thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace UltimateCelshadra::ShadersCollector
{
class ShadersWarmupLoader;
}

class ShaderWarmUpAction final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // Ends when the warm-up has ended (at once without a loader).
    Engine::Routine OnLoadAction();

private:
    Engine::Ref<UltimateCelshadra::ShadersCollector::ShadersWarmupLoader> shadersWarmupLoader;
};
