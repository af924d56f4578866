#pragma once
// Counts the bird's deaths in a scene: the first asks the revive pop-up to open, every later one fails the
// revive at once. One per scene context, bound by ReviveServiceInstaller and disposed with it; main thread.

#include "Police/Combo/IReviveFailSource.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

class PlayerHealth;

class ReviveService final : public Engine::IInitializable, public Engine::IDisposable, public IReviveFailSource
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable, IReviveFailSource>;

    // The health may be absent (scenes without the bird).
    void Construct(PlayerHealth* playerHealth);
    void Initialize() override;
    void Dispose() override;

    void OnDeath();
    void FailedRevive() { OnReviveFail.Invoke(); }
    int DeathCount() const { return _deathCount; }

    Engine::Event<> ShowRevivePopUp;
    // The revive failed (its countdown ran out) or was not offered (a later death).
    Engine::Event<> OnReviveFail;

    // IReviveFailSource, for the combo.
    Engine::Event<>& ReviveFailed() override { return OnReviveFail; }

private:
    Engine::Ref<PlayerHealth> _playerHealth;
    int _deathCount = 0;
    Engine::ScopedConnection _deathConnection;
};
