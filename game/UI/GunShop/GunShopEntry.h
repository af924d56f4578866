#pragma once
// One gun pedestal of the gun shop: a weapon kind on offer with its preview, a lock until it is won, the
// highlight the shop's run lights and the outlines the paw's ray lights. Once unlocked its world button hands the
// weapon to the bird through the shop, any number of times. Unlock is also how a store reward frees a pedestal
// (the caller saves the weapon kind; see UnlockAndSave). Scene component; main thread only.

#include "Player/LocomotionSystem/IRayButton.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Engine
{
class GameObject;
class ParticleSystem;
class Renderer;
class Text;
class Transform;
} // namespace Engine
class GunShop;
class OutlineRenderer;
class PlayerLocalDataManager;
class WorldButton;

class GunShopEntry final : public Engine::Behaviour, public IRayButton
{
public:
    void Construct(PlayerLocalDataManager* playerLocalDataManager);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the shop on its first frame: the saved unlocked weapons decide the look.
    void Initialize(GunShop& gunShop);
    // The unlocked look and a working button; saves nothing.
    void Unlock();
    // Unlock, and the weapon kind saved as unlocked: what a purchase reward calls.
    void UnlockAndSave();
    void EnableHighlight();
    void DisableHighlight();
    // Hands the weapon to the bird through the shop; bound to the world button's press.
    void TakeWeapon();
    // The preview shrinks and grows back after a take.
    void Select();
    void ShowInsufficientFunds();

    bool IsHovered() const override { return _isHovered; }
    void Hover() override;
    void Unhover() override;
    void TriggerPress(bool isLeftHand) override { OnTriggerPressed.Invoke(this, isLeftHand); }
    void GripPress(bool isLeftHand) override { OnGripPressed.Invoke(this, isLeftHand); }

    bool IsInteractable() const { return _isInteractable; }
    bool IsUnlocked() const { return _isUnlocked; }
    ::WeaponType WeaponType() const { return _weaponType; }
    int Price() const { return _price; }
    Engine::Transform* SpawnPoint() const { return _spawnPoint.Get(); }
    OutlineRenderer* UnlockedOutline() const { return _outlineRendererUnlocked.Get(); }
    OutlineRenderer* LockedOutline() const { return _outlineRendererLocked.Get(); }
    Engine::GameObject* Highlight() const { return highlight.Get(); }
    WorldButton* Button() const { return worldButton.Get(); }

    Engine::Event<GunShopEntry*, bool> OnTriggerPressed;
    Engine::Event<GunShopEntry*, bool> OnGripPressed;

    Engine::Ref<WorldButton> worldButton;
    Engine::Ref<Engine::GameObject> highlight;
    Engine::Ref<Engine::GameObject> disabledState;
    Engine::Ref<Engine::GameObject> activeState;

private:
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active);
    OutlineRenderer* CurrentOutline() const;

    bool _isInteractable = true;
    bool _isUnlocked = false;
    bool _isHovered = false;
    ::WeaponType _weaponType = ::WeaponType::None;
    int _price = 0;
    Engine::Ref<Engine::Text> _insufficientFundsText;
    Engine::Tween _insufficientFundsTween;
    Engine::Ref<Engine::GameObject> _lock;
    std::vector<Engine::Ref<Engine::Renderer>> _previewRenderers;
    Engine::Vector3 _defaultScale{1.0f};
    Engine::Tween _previewHideTween;
    Engine::Ref<Engine::ParticleSystem> _unlockFX;
    Engine::Ref<OutlineRenderer> _outlineRendererLocked;
    Engine::Ref<OutlineRenderer> _outlineRendererUnlocked;
    Engine::Ref<Engine::Transform> _spawnPoint;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Engine::Ref<GunShop> _gunShop;
    Engine::ScopedConnection _pressConnection;
};
