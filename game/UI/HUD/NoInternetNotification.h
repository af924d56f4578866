#pragma once
// The HUD's no-internet notice: Show plays its animator's "Show" state from the start (again when it runs).
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Animator;
}

class NoInternetNotification final : public Engine::Behaviour
{
public:
    static const int SHOW;

    void Show();
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Animator> _animator;
};
