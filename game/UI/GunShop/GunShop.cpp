/*
 * Runs the shop from a button press to a weapon in the hand. A press checks the money, draws the
 * winner, pays and records the win, and only then starts a routine that plays the highlight run
 * and opens the pedestal. The current spin index selects the price and weights; once it passes the
 * end of the cost list the shop is sold out. The spinning flag blocks further presses and holds
 * back unlocks coming from saved data until the run is over. Routines may outlive the shop, so
 * they check a Ref to it after each wait.
 */
#include "UI/GunShop/GunShop.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/GunShop/GunShopEntry.h"
#include "UI/Utility/NumberFormatter.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(GunShop)

void GunShop::Construct(PlayerLocalDataManager* localDataManager, ObjectPoolMaster* objectPoolMaster,
                        HandsGrabber* handsGrabber, Velmora::Audio::AudioManager* audioManager,
                        GameplayEventSystem* gameplayEventSystem)
{
    _localDataManager = localDataManager;
    _weaponObjectPool = objectPoolMaster != nullptr ? objectPoolMaster->TryGetPool<WeaponObjectPool>() : nullptr;
    _handsGrabber = handsGrabber;
    _audioManager = audioManager;
    _gameplayEventSystem = gameplayEventSystem;
    DISABLED = Engine::Animator::StringToHash("Disabled");
    IDLE = Engine::Animator::StringToHash("Idle");
    SPIN = Engine::Animator::StringToHash("Spin");
    // Data changes can arrive from here on, before Start has run; the handlers test _initialized
    // for that reason. The callback holds a bare this, so the connection has to be dropped in
    // OnDestroy.
    if (_localDataManager != nullptr)
        _dataChanged = _localDataManager->OnDataChanged.Subscribe([this] { OnDataChanged(); });
}

void GunShop::OnDataChanged()
{
    UpdateMoneyCounter();
    // During a spin the won weapon is already in the saved data while its pedestal is still
    // locked. Going on here would open it before the highlight has stopped.
    if (_isSpinning || _localDataManager == nullptr || !_initialized)
        return;
    for (const Engine::Ref<GunShopEntry>& ref : _shopEntries)
        if (GunShopEntry* entry = ref.Get())
            if (!entry->IsUnlocked() &&
                _localDataManager->Data().UnlockedWeapons.contains(static_cast<int>(entry->WeaponType())))
                entry->Unlock();
}

void GunShop::Serialize(Engine::Archive& archive)
{
    archive.Field("_shopEntries", _shopEntries);
    archive.Field("spinCosts", spinCosts);
    archive.Field("minSpinCount", minSpinCount);
    archive.Field("maxSpinCount", maxSpinCount);
    archive.Field("lastSpinDelay", lastSpinDelay);
    Engine::CurveField(archive, "timeDelayCurve", timeDelayCurve);
    archive.Field("_purchaseSound", _purchaseSound);
    archive.Field("_pingSound", _pingSound);
    archive.Field("_wonSound", _wonSound);
    archive.Field("_notEnoughSound", _notEnoughSound);
    archive.Field("worldButton", worldButton);
    archive.Field("_moneyCounter", _moneyCounter);
    archive.Field("costText", costText);
    archive.Field("infoText", infoText);
    archive.Field("costObject", costObject);
    archive.Field("allUnlockedObject", allUnlockedObject);
    archive.Field("waitForResultObject", waitForResultObject);
    archive.Field("arrow", arrow);
    archive.Field("bulbAnimator", bulbAnimator);
    archive.Field("screenAnimator", screenAnimator);
    archive.Field("buttonParticle", buttonParticle);
    archive.Field("notEnough", notEnough);
    // Checked on reading only. The end of a spin switches highlights off by walking the shop's own
    // pedestals, so a winner from outside that list would stay lit. Empty references pass here and
    // are skipped when drawing.
    if (archive.IsReading())
        for (const SpinCost& cost : spinCosts)
            for (const SpinWeight& weight : cost.spinWeights)
                if (weight.GunShopEntry &&
                    std::find(_shopEntries.begin(), _shopEntries.end(), weight.GunShopEntry) == _shopEntries.end())
                    archive.Fail("spinCosts", "a spin names a pedestal that is not one of the shop's");
}

void GunShop::Start()
{
    if (WorldButton* button = worldButton.Get())
        _pressConnection = button->OnPressed.Subscribe([this] { OnPurchaseButtonPressed(); });
    Initialize();
}

void GunShop::OnDestroy()
{
    // Assigning an empty connection unsubscribes, which keeps the callbacks from reaching a
    // destroyed shop. Routines are not stopped here; they notice the loss through their own Ref
    // and end.
    _dataChanged = {};
    _pressConnection = {};
    _moneyCounterAnim.Kill();
}

void GunShop::SetActive(const Engine::Ref<Engine::GameObject>& object, bool active)
{
    if (Engine::GameObject* o = object.Get())
        o->SetActive(active);
}

void GunShop::SetTriggers(int trigger)
{
    for (const Engine::Ref<Engine::Animator>& animator : {bulbAnimator, screenAnimator})
        if (Engine::Animator* a = animator.Get())
            a->SetTrigger(trigger);
}

void GunShop::ShowCost()
{
    SetActive(costObject, true);
    SetActive(allUnlockedObject, false);
    // The index is not checked here: callers must make sure it lies within spinCosts, and use
    // ShowAllUsed when it does not.
    if (Engine::Text* text = costText.Get())
        text->SetText(NumberFormatter::ToPostfix(spinCosts[static_cast<size_t>(_currentSpinIndex)].Cost) +
                      "<sprite=0>");
}

void GunShop::ShowAllUsed()
{
    SetActive(arrow, false);
    SetActive(costObject, false);
    SetActive(allUnlockedObject, true);
    if (WorldButton* button = worldButton.Get())
        button->SetEnabled(false);
    // StopEmitting ends new particles but lets the living ones fade out.
    if (Engine::ParticleSystem* particle = buttonParticle.Get())
        particle->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    SetTriggers(DISABLED);
}

void GunShop::Initialize()
{
    _random.seed(std::random_device{}());
    // Resumes at the saved spin. With three costs, indices 0 to 2 show a price, while 3 means that
    // all are bought and leads to ShowAllUsed, as would a negative value.
    _currentSpinIndex = _localDataManager != nullptr ? _localDataManager->Data().SpinIndex : 0;
    SetActive(waitForResultObject, false);
    if (Engine::Animator* animator = notEnough.Get())
        animator->GetGameObject().SetActive(false);
    const int money = _localDataManager != nullptr ? _localDataManager->Data().Money : 0;
    if (_currentSpinIndex >= 0 && _currentSpinIndex < static_cast<int>(spinCosts.size()))
    {
        SetActive(arrow, money >= spinCosts[static_cast<size_t>(_currentSpinIndex)].Cost);
        ShowCost();
    }
    else
        ShowAllUsed();
    // Must precede UpdateMoneyCounter, which does nothing until this is set.
    _initialized = true;
    UpdateMoneyCounter();
    for (const Engine::Ref<GunShopEntry>& entry : _shopEntries)
        if (GunShopEntry* e = entry.Get())
            e->Initialize(*this);
}

void GunShop::UpdateMoneyCounter()
{
    if (!_initialized || _localDataManager == nullptr)
        return;
    const int money = _localDataManager->Data().Money;
    if (money == _lastMoneyValue)
        return;
    // _lastMoneyValue is the goal and _moneyValue the number on display, so a change midway
    // continues from what the player sees. If the count from 100 to 500 stands at 300 when the
    // money becomes 200, the new tween runs from 300 to 200.
    _moneyCounterAnim.Kill();
    Engine::Ref<GunShop> self = this;
    _moneyCounterAnim =
        GetRuntime().Tweens().Value(static_cast<float>(_moneyValue), static_cast<float>(money), 0.75f,
                                    [self](float value)
                                    {
                                        if (!self)
                                            return;
                                        self->_moneyValue = static_cast<int>(std::lround(value));
                                        if (Engine::Text* text = self->_moneyCounter.Get())
                                            text->SetText(NumberFormatter::ToPostfix(self->_moneyValue));
                                    });
    _lastMoneyValue = money;
    SetActive(arrow, _currentSpinIndex >= 0 && _currentSpinIndex < static_cast<int>(spinCosts.size()) &&
                         money >= spinCosts[static_cast<size_t>(_currentSpinIndex)].Cost);
}

// With weights 5, 0, 3 the rolls 0 to 4 pick index 0 and 5 to 7 pick index 2. Index 1 cannot win,
// because its weight does not raise the total past a roll that index 0 failed to cover. Negative
// weights count as 0. If all are 0, even roll 0 is not exceeded and the result is -1.
int GunShop::PickWeighted(std::span<const int> weights, int roll)
{
    int total = 0;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        total += std::max(weights[i], 0);
        if (total > roll)
            return static_cast<int>(i);
    }
    return -1;
}

// Starting and stopping both go through here, so a handle is given back to the behaviour that
// started its routine.
Engine::Behaviour& GunShop::RoutineHost()
{
    if (_audioManager != nullptr)
        return *_audioManager;
    return *this;
}

void GunShop::PlayAtShop(const Velmora::Audio::SoundPtr& sound)
{
    if (sound && _audioManager != nullptr)
        _audioManager->PlaySound(sound, GetTransform().GetPosition());
}

void GunShop::OnPurchaseButtonPressed()
{
    if (_isSpinning || _localDataManager == nullptr || _currentSpinIndex < 0 ||
        _currentSpinIndex >= static_cast<int>(spinCosts.size()))
        return;
    const SpinCost spinCost = spinCosts[static_cast<size_t>(_currentSpinIndex)];
    if (_localDataManager->Data().Money < spinCost.Cost)
    {
        // Without this, a second press 0.3 seconds after the first would have its message removed
        // 0.2 seconds later by the first routine's timer.
        if (_notEnoughRoutine)
            RoutineHost().StopRoutine(*_notEnoughRoutine);
        PlayAtShop(_notEnoughSound);
        _notEnoughRoutine = RoutineHost().StartRoutine(NotEnoughAnimation());
        return;
    }

    // The draw comes before the payment: a spin that can win nothing must not take the money or count.
    const int originalAmount = Engine::Random::Range(minSpinCount, maxSpinCount);
    // Two lists with different jobs: this one holds every locked pedestal and feeds the highlight
    // run, while candidates holds only those this spin can win. The light may thus pass over
    // pedestals that have no chance.
    std::vector<Engine::Ref<GunShopEntry>> randomShopEntries;
    for (const Engine::Ref<GunShopEntry>& entry : _shopEntries)
        if (entry && !entry->IsUnlocked())
            randomShopEntries.push_back(entry);
    std::vector<Engine::Ref<GunShopEntry>> candidates;
    std::vector<int> weights;
    int sum = 0;
    for (const SpinWeight& weight : spinCost.spinWeights)
        if (weight.GunShopEntry && !weight.GunShopEntry->IsUnlocked())
        {
            // Candidates and weights grow together, so the index PickWeighted returns is valid in
            // both. The sum clamps negative weights just as PickWeighted does, which keeps each
            // roll below its final total.
            candidates.push_back(weight.GunShopEntry);
            weights.push_back(weight.Weight);
            sum += std::max(weight.Weight, 0);
        }
    // A sum of 0 would give the distribution an upper bound below its lower one. Roll 0 is passed
    // instead, and PickWeighted answers -1 for it.
    const int roll = sum > 0 ? std::uniform_int_distribution<int>(0, sum - 1)(_random) : 0;
    const int won = PickWeighted(weights, roll);
    if (won < 0)
    {
        Engine::Log::Error("Random Shop BROKEN!!!!");
        return;
    }
    Engine::Ref<GunShopEntry> finalGunShopEntry = candidates[static_cast<size_t>(won)];

    PlayAtShop(_purchaseSound);
    SetTriggers(SPIN);
    // The money first, so the save the spin makes holds the payment with it.
    _localDataManager->ChangeMoney(-spinCost.Cost);
    _localDataManager->Spin();
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->MoneyChanged();
    if (WorldButton* button = worldButton.Get())
        button->SetEnabled(false);
    SetActive(costObject, false);
    // Comes after the payment, since a money change can run UpdateMoneyCounter, which may switch
    // the arrow on again.
    SetActive(arrow, false);
    SetActive(waitForResultObject, true);
    // From here on the index names the next spin; the price and weights of this one were copied at
    // the top.
    ++_currentSpinIndex;
    // Set before UnlockWeapon, so that a data change raised by that save finds the spin running
    // and leaves the pedestal shut.
    _isSpinning = true;
    _lastWon = finalGunShopEntry;
    // The win is recorded before the show begins, so a run that is broken off costs the player
    // nothing.
    UnlockWeapon(*finalGunShopEntry);
    RoutineHost().StartRoutine(RandomWeaponPurchase(originalAmount, std::move(randomShopEntries), finalGunShopEntry,
                                                    static_cast<int>(candidates.size())));
}

Engine::Routine GunShop::NotEnoughAnimation()
{
    Engine::Ref<GunShop> self = this;
    // Uses self without a check, so it may be called only while the shop is known to exist: right
    // at the start, and after the test that follows the wait.
    auto showTexts = [self](bool shown)
    {
        if (Engine::Text* text = self->infoText.Get())
            text->SetEnabled(shown);
        if (Engine::Text* text = self->costText.Get())
            text->SetEnabled(shown);
        if (Engine::Animator* animator = self->notEnough.Get())
            animator->GetGameObject().SetActive(!shown);
    };
    showTexts(false);
    co_await Engine::WaitForSeconds{0.5f};
    if (self)
        showTexts(true);
}

// Does not darken the pedestal lit before; the spin routine calls allOff first so that only one is
// lit.
void GunShop::SetHighlight(GunShopEntry* entry)
{
    _highlighted = entry;
    if (entry != nullptr)
        entry->EnableHighlight();
}

// The list and the winner are taken by value because the coroutine outlives the call that starts
// it; references would dangle after the first wait. The allOff lambda may capture the list by
// reference, as the parameter lives in the coroutine's own frame.
Engine::Routine GunShop::RandomWeaponPurchase(int originalAmount,
                                              std::vector<Engine::Ref<GunShopEntry>> randomShopEntries,
                                              Engine::Ref<GunShopEntry> finalGunShopEntry, int candidateCount)
{
    Engine::Ref<GunShop> self = this;
    auto allOff = [&randomShopEntries, self]
    {
        for (const Engine::Ref<GunShopEntry>& entry : randomShopEntries)
            if (entry)
                entry->DisableHighlight();
        if (self)
            self->_highlighted = nullptr;
    };
    // With a single candidate the outcome is already certain, so the run and its sounds are left
    // out and the pedestal opens at once.
    if (candidateCount >= 2 && !randomShopEntries.empty())
    {
        int currentRandomEntry = -1;
        const int count = static_cast<int>(randomShopEntries.size());
        for (int higlhightAmount = originalAmount; higlhightAmount > 0; --higlhightAmount)
        {
            if (!self)
                co_return;
            // Progress rises as the remaining steps fall. Of 40 steps, the first gives 0, the one
            // with 10 left gives 0.75 and the last gives 0.975, so the curve is not read at
            // exactly 1 inside the loop.
            const float progress =
                originalAmount > 0 ? Engine::Mathf::Clamp01(Engine::Mathf::InverseLerp(
                                         static_cast<float>(originalAmount), 0.0f, static_cast<float>(higlhightAmount)))
                                   : 0.0f;
            const float time = timeDelayCurve.Evaluate(progress);
            allOff();
            // The upper bound is exclusive, so the result is a valid index into the list.
            int randomEntry = Engine::Random::Range(0, count);
            // Two steps in a row never light the same pedestal; a lone pedestal has no other to go to.
            while (count > 1 && randomEntry == currentRandomEntry)
            {
                // Each repeated draw costs one frame, during which no pedestal is lit, and the
                // shop may vanish in that frame too, hence the new check.
                co_await Engine::WaitForNextFrame{};
                if (!self)
                    co_return;
                randomEntry = Engine::Random::Range(0, count);
            }
            currentRandomEntry = randomEntry;
            SetHighlight(randomShopEntries[static_cast<size_t>(randomEntry)].Get());
            PlayAtShop(_pingSound);
            co_await Engine::WaitForSeconds{time};
        }
        if (!self)
            co_return;
        allOff();
        SetHighlight(finalGunShopEntry.Get());
        PlayAtShop(_pingSound);
        co_await Engine::WaitForSeconds{lastSpinDelay};
        if (!self)
            co_return;
        PlayAtShop(_wonSound);
        allOff();
    }
    if (!self)
        co_return;
    // This opens the pedestal for a spin, with or without the show. It must stay outside the block
    // above, or a lone candidate would be paid for and remain shut.
    if (GunShopEntry* entry = finalGunShopEntry.Get())
        entry->Unlock();
    SetActive(waitForResultObject, false);
    _isSpinning = false;
    // Only the upper end needs a test: the press accepted an index of at least 0 and then raised
    // it. In the other branch the purchase button stays disabled.
    if (_currentSpinIndex < static_cast<int>(spinCosts.size()))
    {
        SetTriggers(IDLE);
        ShowCost();
        if (WorldButton* button = worldButton.Get())
            button->SetEnabled(true);
    }
    else
        ShowAllUsed();
}

void GunShop::UnlockWeapon(GunShopEntry& entry)
{
    // OnDataChanged looks the weapon up by this same integer form of its type, so both conversions
    // must stay alike.
    if (_localDataManager != nullptr)
        _localDataManager->ChangeWeaponsUnlocked(static_cast<int>(entry.WeaponType()));
}

void GunShop::SpawnWeapon(GunShopEntry& entry)
{
    // Selection happens even when no weapon can be handed out below.
    entry.Select();
    if (_weaponObjectPool == nullptr)
    {
        Engine::Log::Error("[GunShop] No weapon pool in the pool registry; '{}' hands out nothing",
                           entry.GetGameObject().GetName());
        return;
    }
    Weapon* weapon = _weaponObjectPool->GetWeapon(entry.WeaponType());
    if (weapon == nullptr)
        return;
    weapon->InfiniteAmmo = true;
    Pickup* pickup = weapon->Pickup();
    GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    if (pickup == nullptr || grip == nullptr)
    {
        Engine::Log::Error("[GunShop] Weapon '{}' has no pickup with a main grip", weapon->GetGameObject().GetName());
        return;
    }
    pickup->SetIsGrabbable(true);
    // Inactive children are included. Every collider is a trigger while the weapon is moved, so it
    // does not collide as a solid on the way. The old flags are kept in the same order and put
    // back by index, so colliders that were triggers before remain so.
    std::vector<Engine::Collider*> colliders = pickup->GetGameObject().GetComponentsInChildren<Engine::Collider>(true);
    std::vector<bool> wereTriggers;
    for (Engine::Collider* collider : colliders)
    {
        wereTriggers.push_back(collider->IsTrigger());
        collider->SetIsTrigger(true);
    }
    if (Engine::Rigidbody* body = pickup->Rigidbody())
        body->SetIsKinematic(true);
    // Without a spawn point the weapon stays where the pool delivered it.
    if (Engine::Transform* point = entry.SpawnPoint())
        pickup->GetTransform().SetPositionAndRotation(point->GetPosition(), point->GetRotation());
    for (size_t i = 0; i < colliders.size(); ++i)
        colliders[i]->SetIsTrigger(wereTriggers[i]);
    if (_handsGrabber == nullptr)
        return;
    // The right hand is emptied first, so the new weapon replaces whatever it was holding.
    if (_handsGrabber->IsGrabbedRight())
        _handsGrabber->Drop(true, true);
    _handsGrabber->SetInitialHandGrab(HandType::Right);
    _handsGrabber->Grab(*grip, HandType::Right, true);
}
