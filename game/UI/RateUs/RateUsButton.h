#pragma once
// A world object's way to the platform's rating prompt, through the rate-us service (once per install). Scene
// component; the object's interaction calls RateUs; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class RateUsService;
class WorldButton;

class RateUsButton final : public Engine::Behaviour
{
public:
    void Construct(RateUsService* rateUsService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void RateUs();

private:
    // The world button whose press calls RateUs; optional.
    Engine::Ref<WorldButton> _button;
    RateUsService* _rateUsService = nullptr;
    Engine::ScopedConnection _pressConnection;
};
