#pragma once
// The store panel's click reports to the game-analytics SDK: each wrapper sits beside its button's component
// and reports its presses while enabled (in-app with the item's store id, rate-us, cross-promotion with the
// wrapper's placement). Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <string>

class CrossPromoLinker;
class InAppBuyer;
class RateUsVoter;

class CrossPromoAnalytics final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string placement = "store_panel";
    CrossPromoLinker* crossPromoLinker = nullptr;
    Engine::EventConnection _pressed;
};

class InAppAnalytics final : public Engine::Behaviour
{
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    InAppBuyer* inAppBuyer = nullptr;
    Engine::EventConnection _pressed;
};

class RateUsAnalytics final : public Engine::Behaviour
{
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RateUsVoter* rateUsVoter = nullptr;
    Engine::EventConnection _pressed;
};
