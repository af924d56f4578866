#pragma once
// Switches a list of components on while an occludee of the colour-ID culling is visible or near (its band at
// most minimumDistance), and off otherwise; only changes touch the list. A component placed beside the
// occludee; main thread only (culling changes arrive at the start of rendering).

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class ColorCullingOcclude;
struct ColorCullingEvent;

class SimpleColorCullingActivityController final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnCullingStateChanged(const ColorCullingEvent& cullingEvent);
    // Enables or disables every behaviour (renderers included) of the list, in order; skips the rest.
    void SetActivity(bool isActive);

    bool WasActive() const { return _wasActive; }
    void SetOcclude(ColorCullingOcclude* occlude) { colorCullingOcclude = occlude; }
    void AddScriptToToggle(Engine::Component* component) { scriptsToToggle.emplace_back(component); }
    const std::vector<Engine::Ref<Engine::Component>>& ScriptsToToggle() const { return scriptsToToggle; }
    void SetMinimumDistance(int band) { minimumDistance = band; }

private:
    Engine::Ref<ColorCullingOcclude> colorCullingOcclude;
    std::vector<Engine::Ref<Engine::Component>> scriptsToToggle;
    // Bands up to and including this one count as active even when hidden.
    int minimumDistance = 0;
    bool _wasActive = false;
    Engine::ScopedConnection _connection;
};
