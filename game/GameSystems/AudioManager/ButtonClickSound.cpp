/*
 * Subscribes in Awake to the click source on its own object and answers a click with a sound
 * placed at the locomotion rig. The three dependencies are read only when a click arrives, so
 * Construct has to have run by the first click; until then PlayClickSound returns without a sound.
 */
#include "GameSystems/AudioManager/ButtonClickSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

BIRDTOWN_REGISTER_COMPONENT(ButtonClickSound)

void ButtonClickSound::Construct(Velmora::Audio::AudioManager& audioManager, IListenerRigSource& locomotion,
                                 SoundCollection& soundCollection)
{
    _audioManager = &audioManager;
    _locomotion = &locomotion;
    _soundCollection = &soundCollection;
}

void ButtonClickSound::Awake()
{
    _button = GetComponent<IClickSource>();
    if (_button == nullptr)
    {
        Engine::Log::Error("[ButtonClickSound] '{}' has no button to listen to", GetGameObject().GetName());
        return;
    }
    _connection = _button->Clicked().Subscribe([this] { PlayClickSound(); });
}

void ButtonClickSound::OnDestroy()
{
    _connection.Reset();
    _button = nullptr;
}

void ButtonClickSound::PlayClickSound()
{
    if (_audioManager == nullptr || _soundCollection == nullptr || _locomotion == nullptr)
        return;
    // The rig is asked for anew at each click, so the sound lands where it is now; with no rig the
    // click is silent.
    Engine::Transform* rig = _locomotion->LocomotionRigTransform();
    if (rig == nullptr)
        return;
    _audioManager->PlaySound(_soundCollection->ButtonClickSound(), rig->GetPosition());
}
