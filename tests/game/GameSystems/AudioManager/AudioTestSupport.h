#pragma once
// Shared pieces of the sound tests: clips made in memory, sounds over them, a runtime whose
// objects come from scene documents injected by a test container, and stand-ins for the wanted
// level, the player's health and scene loading.

#include "support/RuntimeFixture.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IPlayerDeathSource.h"
#include "GameSystems/AudioManager/ISceneLoadStartSource.h"
#include "GameSystems/AudioManager/IWantedLevelSource.h"
#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

namespace AudioTestSupport
{

// A mono clip at 1000 frames per second, so times stay exact.
inline Engine::AudioClipPtr Clip(float seconds, std::string name = "tone")
{
    Engine::DecodedAudio audio;
    audio.Channels = 1;
    audio.Frequency = 1000;
    audio.Samples.assign(static_cast<size_t>(seconds * 1000.0f + 0.5f), int16_t{1000});
    return Engine::AudioClip::Create(std::move(name), std::move(audio));
}

inline Velmora::Audio::SoundPtr MakeSound(float seconds, int clipCount = 1)
{
    auto sound = std::make_shared<Velmora::Audio::Sound>();
    std::vector<Engine::AudioClipPtr> clips;
    for (int i = 0; i < clipCount; ++i)
        clips.push_back(Clip(seconds, "clip" + std::to_string(i)));
    sound->Initialize(std::move(clips), 1.0f, 1.0f, 0.0f, 1.0f);
    return sound;
}

class FakeWantedLevel final : public IWantedLevelSource
{
public:
    Engine::Event<int, int>& WantedLevelChanged() override { return Changed; }
    int CurrentStars() const override { return Stars; }
    void SetStars(int stars)
    {
        int previous = Stars;
        Stars = stars;
        Changed.Invoke(previous, stars);
    }
    Engine::Event<int, int> Changed;
    int Stars = 0;
};

class FakePlayerHealth final : public IPlayerDeathSource
{
public:
    Engine::Event<>& PlayerDied() override { return Died; }
    Engine::Event<>& PlayerRevived() override { return Revived; }
    Engine::Event<> Died;
    Engine::Event<> Revived;
};

class FakeSceneLoading final : public ISceneLoadStartSource
{
public:
    Engine::Event<>& SceneLoadingStarted() override { return Started; }
    Engine::Event<> Started;
};

class AudioFixture : public TestSupport::RuntimeFixture
{
protected:
    Engine::DiContainer Container{Runtime};

    // Makes the document's objects in the persistent scene, injects them with Container and wakes them.
    std::vector<Engine::GameObject*> Spawn(const nlohmann::json& document)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots =
            Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // The manager from its content template (the game's mixer, 30 sources), bound in Container for the
    // components under test.
    Velmora::Audio::AudioManager& MakeManager()
    {
        auto roots = Spawn(nlohmann::json::parse(R"({"objects": [{"template": "audio/AudioManager"}]})"));
        auto* manager = roots.front()->GetComponent<Velmora::Audio::AudioManager>();
        Container.Bind<Velmora::Audio::AudioManager>().FromInstance(*manager);
        return *manager;
    }
};

} // namespace AudioTestSupport
