#pragma once
// The HUD button that opens the no-ads offer; it disappears once both products are owned and does nothing
// while the store is not connected. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class CustomButton;
class GamePurchaser;
class NoAdsScreen;

class NoAdsButton final : public Engine::Behaviour
{
public:
    void Construct(GamePurchaser* gamePurchaser, NoAdsScreen* noAdsScreen)
    {
        _gamePurchaser = gamePurchaser;
        _noAdsScreen = noAdsScreen;
    }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void SetAvailability();
    void OpenScreen();

private:
    Engine::Ref<CustomButton> button;
    GamePurchaser* _gamePurchaser = nullptr;
    NoAdsScreen* _noAdsScreen = nullptr;
    // Held for the button's whole life: the button hides itself, and must still hear a later purchase.
    // Scoped: the purchaser may be torn down before the button when the scene unloads.
    Engine::ScopedConnection _purchased, _click;
};
