#pragma once
// An object whose visibility the colour-ID culling decides (an occludee): it registers with the scene's
// ColorCullingSystem while enabled, is drawn there as the occludee mesh placed and scaled by its transform,
// and receives a state change whenever its visibility or distance band changes. A component; injected before
// it is first enabled; main thread only (changes arrive when a read-back completes, at the start of rendering).

#include "GeneralTools/StaticList/StaticListElement.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <algorithm>

class ColorCullingSystem;

class ColorCullingOcclude final : public Engine::Behaviour, public StaticListElement
{
public:
    // Distance bands above this are reported as this one by LODDistance.
    static constexpr int MaxLodDistance = 3;

    // Raised before the occludee's own state changes: listeners still read the old state.
    Engine::Event<const ColorCullingEvent&> OnCullingStateChanged;

    void Construct(ColorCullingSystem* colorCullingSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // Raises OnCullingStateChanged, then takes visibility, its changes and the band from the event.
    void OnStateChange(const ColorCullingEvent& event);

    bool IsVisible() const { return isVisible; }
    bool HasBecomeVisible() const { return hasBecomeVisible; }
    bool HasBecomeInvisible() const { return hasBecomeInvisible; }
    int CurrentDistance() const { return lodDistance; }
    int LODDistance() const { return std::min(lodDistance, MaxLodDistance); }
    // Whether a state change has arrived since the occludee was last enabled: until then its state is the
    // one it had before (or its scene data), not the culling's word on where it is now.
    bool HasReport() const { return _hasReport; }
    // The slot colour the system draws this occludee with.
    const Engine::Color& Color() const { return _color; }
    void SetColor(const Engine::Color& color) { _color = color; }

private:
    // Editor drawing of the drawn box; kept for the scene data.
    bool drawDebug = false;
    bool isVisible = false;
    bool hasBecomeVisible = false;
    bool hasBecomeInvisible = false;
    int lodDistance = 0;
    bool _hasReport = false;
    Engine::Ref<ColorCullingSystem> _colorCullingSystem;
    Engine::Color _color{0.0f, 0.0f, 0.0f, 0.0f};
};
