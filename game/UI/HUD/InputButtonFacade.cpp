/*
 * Redraws the action buttons on four events from the gameplay hub: a flight change, a shot, a grab
 * and a drop. Start subscribes and hides the parts that need flight or a weapon; after that the
 * handlers do the work and nothing is polled. The held weapon is not stored, so each handler
 * relies on what its event carries. Grab and drop are a pair: a widget changed by one has to be
 * put back by the other.
 */
#include "UI/HUD/InputButtonFacade.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Weapons/Explosives/Explosive.h"
#include "Weapons/Guns/Gun.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(InputButtonFacade)

void InputButtonFacade::Serialize(Engine::Archive& archive)
{
    archive.Field("flyImage", _flyImage);
    archive.Field("flySprite", _flySprite);
    archive.Field("fallSprite", _fallSprite);
    archive.Field("leftHitButton", _leftHitButton);
    archive.Field("scopeButton", _scopeButton);
    archive.Field("interactImage", _interactImage);
    archive.Field("grabSprite", _grabSprite);
    archive.Field("dropSprite", _dropSprite);
    archive.Field("actionImageLeft", _actionImageLeft);
    archive.Field("actionImage", _actionImage);
    archive.Field("hitSprite", _hitSprite);
    archive.Field("shootSprite", _shootSprite);
    archive.Field("ammoText", _ammoText);
    archive.Field("ammoTextLeft", _ammoTextLeft);
}

void InputButtonFacade::Start()
{
    if (_gameplayEventSystem != nullptr)
    {
        _flyConnection =
            _gameplayEventSystem->OnPlayerFlyStateChange.Subscribe([this](bool f) { OnFlyStateChange(f); });
        _shotConnection = _gameplayEventSystem->OnPlayerShot.Subscribe([this](Weapon* w) { OnPlayerShot(w); });
        _grabConnection = _gameplayEventSystem->OnPlayerGrab.Subscribe([this](OnGrabContext c) { OnPlayerGrab(c); });
        _dropConnection = _gameplayEventSystem->OnPlayerDrop.Subscribe([this] { OnPlayerDrop(); });
    }
    // Runs without an event hub too, so the ammo texts and the optional buttons start hidden
    // either way.
    for (Engine::Text* text : {_ammoText.Get(), _ammoTextLeft.Get()})
        if (text != nullptr)
            text->SetEnabled(false);
    for (Engine::GameObject* object : {_leftHitButton.Get(), _scopeButton.Get()})
        if (object != nullptr)
            object->SetActive(false);
}

void InputButtonFacade::OnDestroy()
{
    // The subscribed lambdas capture this object, so they must be disconnected before it goes
    // away.
    _flyConnection.Reset();
    _shotConnection.Reset();
    _grabConnection.Reset();
    _dropConnection.Reset();
}

void InputButtonFacade::SetSprite(Engine::Image* image, const Engine::AssetPath& sprite)
{
    // An empty path leaves the current sprite in place instead of blanking the button.
    if (image != nullptr && !sprite.Empty())
        image->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(sprite.Path));
}

void InputButtonFacade::SetHitIcons(bool armed)
{
    SetSprite(_actionImage.Get(), armed ? _shootSprite : _hitSprite);
    SetSprite(_actionImageLeft.Get(), armed ? _shootSprite : _hitSprite);
}

void InputButtonFacade::OnFlyStateChange(bool isFlying)
{
    SetSprite(_flyImage.Get(), isFlying ? _fallSprite : _flySprite);
    if (Engine::GameObject* left = _leftHitButton.Get())
        left->SetActive(isFlying);
}

void InputButtonFacade::OnPlayerGrab(const OnGrabContext& context)
{
    // dynamic_cast returns null for a null pointer as well, so grabbing something without a weapon
    // takes the same unarmed path as a weapon that is neither a gun nor an explosive.
    const Gun* gun = dynamic_cast<const Gun*>(context.Weapon);
    const bool armed = gun != nullptr || dynamic_cast<const Explosive*>(context.Weapon) != nullptr;
    for (Engine::Text* text : {_ammoText.Get(), _ammoTextLeft.Get()})
        if (text != nullptr)
        {
            // Any weapon has its text written, but only a gun or an explosive has it shown.
            // Without a weapon the old string stays, hidden.
            if (context.Weapon != nullptr)
                text->SetText(AmmoText(*context.Weapon));
            text->SetEnabled(armed);
        }
    SetSprite(_interactImage.Get(), _dropSprite);
    SetHitIcons(armed);
    // Set both ways on each grab, so taking another gun straight after a sniper rifle hides the
    // scope button even with no drop between them.
    if (Engine::GameObject* scope = _scopeButton.Get())
        scope->SetActive(gun != nullptr && gun->WeaponType() == WeaponType::Sniper);
}

std::string InputButtonFacade::AmmoText(const Weapon& weapon)
{
    // This is markup for the text widget, which draws a sprite in its place. Otherwise counts of 7
    // and 30 read "7/30".
    if (weapon.InfiniteAmmo)
        return "<sprite=0>";
    return fmt::format("{}/{}", weapon.CurrentAmmoCount(), weapon.AmmoCount());
}

void InputButtonFacade::OnPlayerShot(Weapon* weapon)
{
    // A null weapon fails both casts and returns before it is dereferenced. With infinite ammo the
    // text written at the grab still holds, so it is not rebuilt.
    const bool armed = dynamic_cast<const Gun*>(weapon) != nullptr || dynamic_cast<const Explosive*>(weapon) != nullptr;
    if (!armed || weapon->InfiniteAmmo)
        return;
    for (Engine::Text* text : {_ammoText.Get(), _ammoTextLeft.Get()})
        if (text != nullptr)
            text->SetText(AmmoText(*weapon));
}

// Undoes OnPlayerGrab. The ammo texts are only disabled; their old string stays until the next
// weapon is grabbed.
void InputButtonFacade::OnPlayerDrop()
{
    SetSprite(_interactImage.Get(), _grabSprite);
    for (Engine::Text* text : {_ammoText.Get(), _ammoTextLeft.Get()})
        if (text != nullptr)
            text->SetEnabled(false);
    SetHitIcons(false);
    if (Engine::GameObject* scope = _scopeButton.Get())
        scope->SetActive(false);
}
