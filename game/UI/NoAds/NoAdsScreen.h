#pragma once
// The offer of the two no-ads products with their store prices. Opening pauses the game and shows the close
// button after a delay (real time); a purchase marks the base row as owned and closes the screen. Closing
// lifts only the pause the screen itself made, and hides the screen after its "Close" animation, or at once
// when the animator never reaches that state. The screen starts hidden. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class Image;
class Sprite;
class Text;
} // namespace Engine

class CustomButton;
class GamePurchaser;
class PauseLogic;

class NoAdsScreen final : public Engine::Behaviour
{
public:
    // The longest the hide waits for the animator to reach "Close", in real seconds.
    static constexpr float CloseStateWaitLimit = 2.0f;

    void Construct(GamePurchaser* gamePurchaser, PauseLogic* pauseLogic)
    {
        _gamePurchaser = gamePurchaser;
        _pauseLogic = pauseLogic;
    }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void PurchaseBaseNoAds();
    void PurchaseGrandNoAds();
    void SetNoAdsPurchased();

    bool IsOpen() const { return _open; }
    CustomButton* CloseButton() const { return closeButton.Get(); }
    CustomButton* BaseNoAdsButton() const { return baseNoAdsButton.Get(); }
    CustomButton* GrandNoAdsButton() const { return grandNoAdsButton.Get(); }
    Engine::Text* BasePriceText() const { return baseNoAdsPriceText.Get(); }
    Engine::Text* GrandPriceText() const { return grandNoAdsPriceText.Get(); }

private:
    void OnNoAdsPurchase(const std::string& productId);
    Engine::Routine CloseButtonDelay();
    Engine::Routine CloseSequence();
    void Listen();

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Text> descriptionText;
    Engine::Ref<Engine::Text> baseNoAdsPriceText;
    Engine::Ref<Engine::Text> grandNoAdsPriceText;
    Engine::AssetPath disabledButton;
    Engine::Ref<CustomButton> baseNoAdsButton;
    Engine::Ref<CustomButton> grandNoAdsButton;
    Engine::Ref<Engine::Image> baseNoAdsButtonImage;
    Engine::Color disabledTextColor{0.6f, 0.6f, 0.6f, 1.0f};
    Engine::Ref<CustomButton> closeButton;
    float closeButtonAppearDelay = 2.0f;

    GamePurchaser* _gamePurchaser = nullptr;
    PauseLogic* _pauseLogic = nullptr;
    Engine::RoutineHandle _coroutine;
    Engine::RoutineHandle _closing;
    bool _open = false;
    // Whether the pause in force is the one this screen made.
    bool _pausedByScreen = false;
    std::vector<Engine::ScopedConnection> _clicks;
};
