#pragma once
// Freezes and resumes the game: the screens that overlay play pause when they open and resume
// when they close, and losing and regaining the application's focus does the same. Paused means
// the tick service is off, the physics runner does not step and the time scale is 0.0001.
// A scene component, bound by PauseLogicInstaller; main thread only.

#include "engine/core/Behaviour.h"

class PersistentUpdateService;
class PhysicsRunner;

class PauseLogic final : public Engine::Behaviour
{
public:
    static constexpr float PausedTimeScale = 0.0001f;

    void Construct(PhysicsRunner* physicsRunner, PersistentUpdateService& persistentUpdateService);

    void Pause();
    void Unpause();
    bool IsPaused() const { return _isPaused || _pausedByFocus; }

    void OnApplicationFocus(bool hasFocus) override;
    void Serialize(Engine::Archive& archive) override;

private:
    void Apply(bool paused);

    bool _isPaused = false;
    // Set while the loss of focus holds the game paused; a screen's own pause outlives it.
    bool _pausedByFocus = false;
    PhysicsRunner* _physicsRunner = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
};
