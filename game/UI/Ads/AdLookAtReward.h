#pragma once
// The money a look-at ad button pays when its reward is earned: it listens to the button on its object.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class AdLookAtButton;
class PlayerLocalDataManager;

class AdLookAtReward final : public Engine::Behaviour
{
public:
    void Construct(PlayerLocalDataManager* playerLocalDataManager) { _playerLocalDataManager = playerLocalDataManager; }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    int Money() const { return money; }

private:
    int money = 500;
    AdLookAtButton* _button = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    // Scoped: the button may go first when the scene unloads.
    Engine::ScopedConnection _filled;
};
