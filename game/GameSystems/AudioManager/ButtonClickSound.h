#pragma once
// The user interface's click: plays the collection's click sound at the bird's rig (where the
// listener is) whenever the button on the same object is clicked. On buttons; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IClickSource.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/AudioManager/SoundCollection.h"

#include "engine/core/Behaviour.h"

class ButtonClickSound final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager& audioManager, IListenerRigSource& locomotion,
                   SoundCollection& soundCollection);

    void PlayClickSound();

    void Awake() override;
    void OnDestroy() override;

private:
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    IListenerRigSource* _locomotion = nullptr;
    SoundCollection* _soundCollection = nullptr;
    IClickSource* _button = nullptr;
    Engine::ScopedConnection _connection;
};
