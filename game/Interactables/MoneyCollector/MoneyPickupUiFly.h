#pragma once
// A coin that bobs and spins where it lies and is collected the moment the bird enters its area: it adds its
// amount to the player's money, sends coin icons flying from itself to the HUD counter and shrinks away. Lies in
// the scene or is handed out by MoneyObjectPool; main thread only.

#include "Interactables/MoneyCollector/MoneyPickupBase.h"

class DistanceCheckAgent;

class MoneyPickupUiFly final : public MoneyPickupBase
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, PlayerLocalDataManager* playerLocalDataManager,
                   GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void Activate(int amount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce) override;
    void Collect() override;
    bool IsLying() const override;

    int Amount() const { return amount; }
    bool IsBeingCollected() const { return _isBeingCollected; }

private:
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

    int amount = 1;
    float scaleDuration = 0.4f; // seconds
    bool _isBeingCollected = false;
    // The shrink on collection.
    Engine::Tween _animationSequence;
};
