#pragma once
// The splash screen's support button: a press asks the help-link service to open the help page;
// its failures go to the log only. A component of the splash screen; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Button;
}
class SupportService;

class SplashSupportButton final : public Engine::Behaviour
{
public:
    void Construct(SupportService& supportService) { _supportService = &supportService; }

    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnFailed(const std::string& message);

    Engine::Ref<Engine::Button> _button;
    SupportService* _supportService = nullptr;
    Engine::EventConnection _click, _failed;
};
