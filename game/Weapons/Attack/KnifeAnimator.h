#pragma once
// Opens a folding knife when a paw grabs it, spins it on every press of the hit button while it is held, and
// folds it at once when it is let go; the knife's animator holds the "Opening", "Closing" and "Knife Spin"
// states. On the knife weapon beside its Pickup; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Animator;
}
class GripBase;
class IPlayerInputFacade;
class Pickup;

class KnifeAnimator final : public Engine::Behaviour
{
public:
    KnifeAnimator();
    void Construct(IPlayerInputFacade* inputFacade);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGrab(GripBase* grip, bool left);
    void OnUngrab(GripBase* grip, bool left);
    void Spin();

    Engine::Ref<Engine::Animator> _knifeAnimator;
    Engine::Ref<::Pickup> _pickup;
    IPlayerInputFacade* _inputFacade = nullptr;
    const int _openingHash;
    const int _closingHash;
    const int _spinHash;
    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _ungrabConnection;
    Engine::ScopedConnection _hitConnection;
};
