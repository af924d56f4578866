#pragma once
// The HUD's display of a running combo: the total, the multiplier, the multiplier timer bar and a floating
// number per scored hit. It shows with the first hit, updates total and multiplier as each number arrives,
// and hides when the combo ends; it only listens to the ComboService. On the town HUD canvas; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Image;
class Text;
} // namespace Engine
class ComboPointView;
class ComboService;
struct ComboContext;
struct ComboViewContext;

class ComboView final : public Engine::Behaviour
{
public:
    void Construct(ComboService* comboService) { _comboService = comboService; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnCombo(const ComboViewContext& context);
    void OnEnded(const ComboContext& context);
    void OnMultiplierTick(float amount);
    void OnMultiplierEnded();
    void UpdatePoints();

private:
    void ShowTexts(const char* total, const char* multiplierText);

    std::vector<Engine::Ref<ComboPointView>> comboPointViews;
    Engine::Ref<Engine::Image> multiplierTimer;
    Engine::Ref<Engine::Text> totalPoints;
    Engine::Ref<Engine::Text> multiplier;
    ComboService* _comboService = nullptr;
    std::vector<Engine::ScopedConnection> _connections;
};
