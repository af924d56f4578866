#pragma once
// The game's own rate-us pop-up: opens (pausing the game) when the service asks, its rate button sends the player
// to the platform's rating prompt, and either button plays the closing animation once, whose end hides it and
// unpauses. Scene component on the pop-up's object; main thread only.

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Animator;
class Button;
} // namespace Engine
class PauseLogic;
class RateUsService;

class RateUsPopUp final : public Engine::Behaviour, public Engine::IAnimationEventReceiver
{
public:
    void Construct(RateUsService* rateUsService, PauseLogic* pauseLogic);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void Open();
    void RateUs();
    void Close();
    // The end of the closing animation (its "DisableObject" event).
    void DisableObject();
    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

    bool IsClosing() const { return _close; }

private:
    void BeginClose();

    Engine::Ref<Engine::Animator> animator;
    // The pop-up's two buttons: the rate button calls RateUs, the close button Close.
    Engine::Ref<Engine::Button> rateButton;
    Engine::Ref<Engine::Button> closeButton;
    RateUsService* _rateUsService = nullptr;
    PauseLogic* _pauseLogic = nullptr;
    int CLOSE = 0;
    bool _close = false;
    Engine::ScopedConnection _showConnection;
    Engine::ScopedConnection _rateConnection;
    Engine::ScopedConnection _closeConnection;
};
