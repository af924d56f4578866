/*
 * Runs one pedestal from its saved state to the weapon hand-over. Initialize must run first: it
 * stores the shop, chooses the locked or unlocked look and records the preview's size that Select
 * grows back to. A press goes through TakeWeapon to the shop, while Unlock changes the look at any
 * time. _isUnlocked decides which outline a hover lights, and _isInteractable stops hover changes
 * while the preview regrows. Scene references are tested before use, so an unset one skips its own
 * effect.
 */
#include "UI/GunShop/GunShopEntry.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/GunShop/GunShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/text/Text.h"

BIRDTOWN_REGISTER_COMPONENT(GunShopEntry)

void GunShopEntry::Construct(PlayerLocalDataManager* playerLocalDataManager)
{
    _playerLocalDataManager = playerLocalDataManager;
}

void GunShopEntry::Serialize(Engine::Archive& archive)
{
    archive.Field("worldButton", worldButton);
    archive.Field("_isInteractable", _isInteractable);
    archive.Field("_isUnlocked", _isUnlocked);
    archive.Field("_weaponType", _weaponType);
    archive.Field("_price", _price);
    // The archive key is a separate string from the member's name, so renaming _isHovered must not
    // change the key.
    archive.Field("IsHovered", _isHovered);
    archive.Field("_insufficientFundsText", _insufficientFundsText);
    archive.Field("_lock", _lock);
    archive.Field("highlight", highlight);
    archive.Field("_previewRenderers", _previewRenderers);
    archive.Field("disabledState", disabledState);
    archive.Field("activeState", activeState);
    archive.Field("_unlockFX", _unlockFX);
    archive.Field("_outlineRendererLocked", _outlineRendererLocked);
    archive.Field("_outlineRendererUnlocked", _outlineRendererUnlocked);
    archive.Field("_spawnPoint", _spawnPoint);
}

void GunShopEntry::Start()
{
    // The callback captures this, so the connection is kept in _pressConnection and dropped in
    // OnDestroy.
    if (WorldButton* button = worldButton.Get())
        _pressConnection = button->OnPressed.Subscribe([this] { TakeWeapon(); });
}

void GunShopEntry::OnDisable()
{
    // The effect stays off when the pedestal is enabled again, until the next Unlock switches it
    // on.
    if (Engine::ParticleSystem* fx = _unlockFX.Get())
        fx->GetGameObject().SetActive(false);
}

void GunShopEntry::OnDestroy()
{
    _pressConnection = {};
    _insufficientFundsTween.Kill();
    _previewHideTween.Kill();
}

void GunShopEntry::SetActive(const Engine::Ref<Engine::GameObject>& object, bool active)
{
    if (Engine::GameObject* o = object.Get())
        o->SetActive(active);
}

void GunShopEntry::Initialize(GunShop& gunShop)
{
    _gunShop = &gunShop;
    // Without a data manager the weapon counts as not saved, so the pedestal gets the locked look.
    const bool saved = _playerLocalDataManager != nullptr &&
                       _playerLocalDataManager->Data().UnlockedWeapons.contains(static_cast<int>(_weaponType));
    if (saved)
        Unlock();
    else
    {
        SetActive(disabledState, true);
        SetActive(activeState, false);
        if (WorldButton* button = worldButton.Get())
            button->SetEnabled(false);
    }
    // Comes after Unlock, which may just have lit this outline; the pedestal must start with
    // outline and highlight off.
    if (OutlineRenderer* outline = _outlineRendererUnlocked.Get())
        outline->Deactivate();
    SetActive(highlight, false);
    // Taken here, before Select can set the scale to zero. Only the first preview renderer is
    // measured and animated; without one, _defaultScale keeps its initial 1.
    if (!_previewRenderers.empty() && _previewRenderers.front())
        _defaultScale = _previewRenderers.front()->GetTransform().GetLocalScale();
}

void GunShopEntry::Unlock()
{
    // Set with the look because CurrentOutline reads it: from here on Hover and Unhover work on
    // the unlocked outline.
    _isUnlocked = true;
    if (WorldButton* button = worldButton.Get())
        button->SetEnabled(true);
    SetActive(disabledState, false);
    SetActive(activeState, true);
    SetActive(_lock, false);
    if (Engine::ParticleSystem* fx = _unlockFX.Get())
        fx->GetGameObject().SetActive(true);
    // If the locked outline is lit at this moment, the light moves to the unlocked one; otherwise
    // neither is lit. A hand already pointing here thus keeps its outline through the unlock.
    OutlineRenderer* locked = _outlineRendererLocked.Get();
    if (locked != nullptr && locked->IsActive())
    {
        locked->Deactivate();
        if (OutlineRenderer* unlocked = _outlineRendererUnlocked.Get())
            unlocked->Activate();
    }
}

void GunShopEntry::UnlockAndSave()
{
    // With no data manager the pedestal still unlocks for this session, but nothing is saved.
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->ChangeWeaponsUnlocked(static_cast<int>(_weaponType));
    Unlock();
}

// Lights the unlocked outline even on a locked pedestal, unlike Hover, which picks the outline
// through CurrentOutline. It leaves _isHovered alone.
void GunShopEntry::EnableHighlight()
{
    if (OutlineRenderer* outline = _outlineRendererUnlocked.Get())
        outline->Activate();
    SetActive(highlight, true);
}

void GunShopEntry::DisableHighlight()
{
    if (OutlineRenderer* outline = _outlineRendererUnlocked.Get())
        outline->Deactivate();
    SetActive(highlight, false);
}

void GunShopEntry::TakeWeapon()
{
    // _gunShop is empty until Initialize has run, and a press then does nothing.
    if (GunShop* shop = _gunShop.Get())
        shop->SpawnWeapon(*this);
}

// The preview vanishes at once, waits 0.5 s and grows back over 0.5 s, so the entry is
// interactable again about 1 s after the take.
void GunShopEntry::Select()
{
    _isInteractable = false;
    // Done here because Unhover returns early while _isInteractable is false.
    if (OutlineRenderer* outline = _outlineRendererUnlocked.Get())
        outline->Deactivate();
    // Ends the regrowth of an earlier take, so that two tweens never write the same scale.
    _previewHideTween.Kill();
    if (_previewRenderers.empty() || !_previewRenderers.front())
    {
        // With no preview there is no tween whose completion would set the flag back.
        _isInteractable = true;
        return;
    }
    // The tween's callbacks hold this Ref and test it on each call, so they do nothing once the
    // preview is gone.
    Engine::Ref<Engine::Transform> preview = &_previewRenderers.front()->GetTransform();
    preview->SetLocalScale(Engine::Vector3(0.0f));
    _previewHideTween = GetRuntime()
                            .Tweens()
                            .To([preview] { return preview ? preview->GetLocalScale() : Engine::Vector3(0.0f); },
                                [preview](Engine::Vector3 scale)
                                {
                                    if (preview)
                                        preview->SetLocalScale(scale);
                                },
                                _defaultScale, 0.5f)
                            .SetEase(Engine::Ease::OutBack)
                            .SetDelay(0.5f);
    Engine::Ref<GunShopEntry> self = this;
    _previewHideTween.OnComplete(
        [self]
        {
            if (self)
                self->_isInteractable = true;
        });
}

void GunShopEntry::ShowInsufficientFunds()
{
    // One showing lasts about 2 s, a 1 s wait and a 1 s fade. Calls during that time are ignored
    // and do not extend it.
    if (_insufficientFundsTween.IsActive())
        return;
    Engine::Ref<Engine::Text> text = _insufficientFundsText;
    if (!text)
        return;
    text->GetGameObject().SetActive(true);
    Engine::Color color = text->GetColor();
    // The previous fade left the alpha at 0, so it must be made opaque before each showing.
    color.a = 1.0f;
    text->SetColor(color);
    _insufficientFundsTween = GetRuntime()
                                  .Tweens()
                                  .ToAlpha([text] { return text ? text->GetColor() : Engine::Color{}; },
                                           [text](Engine::Color c)
                                           {
                                               if (text)
                                                   text->SetColor(c);
                                           },
                                           0.0f, 1.0f)
                                  .SetDelay(1.0f);
    _insufficientFundsTween.OnComplete(
        [text]
        {
            if (text)
                text->GetGameObject().SetActive(false);
        });
}

OutlineRenderer* GunShopEntry::CurrentOutline() const
{
    return _isUnlocked ? _outlineRendererUnlocked.Get() : _outlineRendererLocked.Get();
}

void GunShopEntry::Hover()
{
    // The _isHovered test makes repeated calls harmless: the outline is switched only when the
    // state changes.
    if (!_isInteractable || _isHovered)
        return;
    _isHovered = true;
    if (OutlineRenderer* outline = CurrentOutline())
        outline->Activate();
}

void GunShopEntry::Unhover()
{
    if (!_isInteractable || !_isHovered)
        return;
    _isHovered = false;
    if (OutlineRenderer* outline = CurrentOutline())
        outline->Deactivate();
}
