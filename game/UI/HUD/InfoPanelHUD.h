#pragma once
// A world-space panel that pops open, shows a message with an icon and a shine burst for a few seconds, then
// closes. Its operations are public so that scene data (events of controls or animations) can call them. A
// component in the scene; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Sequence.h"

#include <string>

namespace Engine
{
class Image;
class ParticleSystem;
class Text;
} // namespace Engine
class FollowScript;

class InfoPanelHUD final : public Engine::Behaviour
{
public:
    bool IsOpened = false;

    // Opens the panel with the message and its icon (the base icon without one) and closes it after the
    // message's time; a new message restarts the count.
    void ShowMessage(const std::string& message, const Engine::AssetPath& icon = {});
    void OpenHUD();
    void CloseHUD();
    void SetMessage(const std::string& message);

    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<FollowScript> _followScript;
    Engine::Ref<Engine::Text> _messageText;
    Engine::Ref<Engine::Image> _messageIcon;
    Engine::Ref<Engine::Transform> _canvasHUD;
    Engine::Ref<Engine::ParticleSystem> _shineParticleSystem;
    Engine::AssetPath _baseIcon;
    float _timeForShowMessage = 4.0f;
    Engine::Sequence _closeOpenSequence;
    Engine::Sequence _showMessageSequence;
};
