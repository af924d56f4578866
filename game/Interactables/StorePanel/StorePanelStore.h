#pragma once
// Connects the store panel's button to the store: a press buys the offered item through the purchaser, and
// the store's delivery marks the item bought and refreshes the panel, which grants it. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <string>

class GamePurchaser;
class InAppBuyer;

class StorePanelStore final : public Engine::Behaviour
{
public:
    void Construct(GamePurchaser* gamePurchaser) { _gamePurchaser = gamePurchaser; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Delivered(const std::string& sku);

    InAppBuyer* _buyer = nullptr;
    GamePurchaser* _gamePurchaser = nullptr;
    Engine::EventConnection _pressed;
};
