#pragma once
// Hands every purchase the store delivers to the publisher SDK's purchase analytics with this listener's
// placement. A headless run buys `headlessProductId` once, so the purchase path runs end to end without a
// player. Main thread only.

#include "engine/core/Behaviour.h"

#include <string>

class BrisvaneStoreListener final : public Engine::Behaviour
{
public:
    std::string placement = "store";
    std::string headlessProductId;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;

private:
    static inline bool _headlessPurchaseMade = false;
};
