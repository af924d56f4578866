#pragma once
// Hides a group of renderers while the application has no input focus: the renderers of its object and of
// its descendants that were active when it was created. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Renderer;
}

class PauseMetaMenuSwitcher final : public Engine::Behaviour
{
public:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

    void ShowAll();
    void HideAll();
    void HideAllWithCondition() { HideAll(); }

private:
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
};
