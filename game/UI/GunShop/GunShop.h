#pragma once
// The gun shop: a machine in the world that sells weapons by a weighted spin. Its purchase button takes the
// cost of the current spin (which follows only the number of spins bought), draws one still-locked pedestal by
// weight, saves the win and the payment at once, then runs a highlight from pedestal to pedestal, slowing along
// a curve, until it rests on the won one and unlocks it. Unlocked pedestals hand their weapon to the bird's right
// paw. The shop also counts the player's money on its own display. Scene component; its routines run on the
// audio manager's object, so disabling the shop does not break off a run; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "UI/GunShop/SpinCost.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <random>
#include <span>
#include <vector>

namespace Engine
{
class Animator;
class GameObject;
class ParticleSystem;
class Text;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class GameplayEventSystem;
class GunShopEntry;
class HandsGrabber;
class ObjectPoolMaster;
class PlayerLocalDataManager;
class WeaponObjectPool;
class WorldButton;

class GunShop final : public Engine::Behaviour
{
public:
    void Construct(PlayerLocalDataManager* localDataManager, ObjectPoolMaster* objectPoolMaster,
                   HandsGrabber* handsGrabber, Velmora::Audio::AudioManager* audioManager,
                   GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void Initialize();
    void OnPurchaseButtonPressed();
    void UpdateMoneyCounter();
    // Follows the money, and frees the pedestals of weapons unlocked elsewhere (a store reward saves the weapon
    // kind); a spin frees its own pedestal when it stops, so nothing is revealed while it runs.
    void OnDataChanged();
    // Puts the weapon of an unlocked pedestal into the bird's right paw.
    void SpawnWeapon(GunShopEntry& entry);
    // Saves the pedestal's weapon kind as unlocked, and nothing else.
    void UnlockWeapon(GunShopEntry& entry);

    // The index of the candidate that a roll in [0, sum of weights) picks: the first whose running total of
    // weights exceeds the roll; -1 when no candidate can win (none, or all weigh 0).
    static int PickWeighted(std::span<const int> weights, int roll);

    bool IsSpinning() const { return _isSpinning; }
    int CurrentSpinIndex() const { return _currentSpinIndex; }
    int ShownMoney() const { return _moneyValue; }
    // The pedestal the running or last spin won; null before any.
    GunShopEntry* LastWon() const { return _lastWon.Get(); }
    // The pedestal the highlight rests on now; null while none is lit.
    GunShopEntry* Highlighted() const { return _highlighted.Get(); }
    const std::vector<Engine::Ref<GunShopEntry>>& Entries() const { return _shopEntries; }

    std::vector<SpinCost> spinCosts;
    int minSpinCount = 25;
    int maxSpinCount = 50;
    float lastSpinDelay = 0.1f;
    Engine::AnimationCurve timeDelayCurve;
    Engine::Ref<WorldButton> worldButton;
    Engine::Ref<Engine::Text> costText;
    Engine::Ref<Engine::Text> infoText;
    Engine::Ref<Engine::GameObject> costObject;
    Engine::Ref<Engine::GameObject> allUnlockedObject;
    Engine::Ref<Engine::GameObject> waitForResultObject;
    Engine::Ref<Engine::GameObject> arrow;
    Engine::Ref<Engine::Animator> bulbAnimator;
    Engine::Ref<Engine::Animator> screenAnimator;
    Engine::Ref<Engine::ParticleSystem> buttonParticle;
    Engine::Ref<Engine::Animator> notEnough;

private:
    Engine::Routine NotEnoughAnimation();
    Engine::Routine RandomWeaponPurchase(int originalAmount, std::vector<Engine::Ref<GunShopEntry>> randomShopEntries,
                                         Engine::Ref<GunShopEntry> finalGunShopEntry, int candidateCount);
    Engine::Behaviour& RoutineHost();
    void SetTriggers(int trigger);
    void ShowCost();
    void ShowAllUsed();
    void PlayAtShop(const Velmora::Audio::SoundPtr& sound);
    void SetHighlight(GunShopEntry* entry);
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active);

    std::vector<Engine::Ref<GunShopEntry>> _shopEntries;
    Velmora::Audio::SoundPtr _purchaseSound;
    Velmora::Audio::SoundPtr _pingSound;
    Velmora::Audio::SoundPtr _wonSound;
    Velmora::Audio::SoundPtr _notEnoughSound;
    Engine::Ref<Engine::Text> _moneyCounter;

    int _currentSpinIndex = 0;
    int _lastMoneyValue = 0;
    int _moneyValue = 0;
    bool _initialized = false;
    bool _isSpinning = false;
    Engine::Tween _moneyCounterAnim;
    std::mt19937 _random;
    std::optional<Engine::RoutineHandle> _notEnoughRoutine;
    Engine::Ref<GunShopEntry> _lastWon;
    Engine::Ref<GunShopEntry> _highlighted;
    int DISABLED = 0;
    int IDLE = 0;
    int SPIN = 0;

    PlayerLocalDataManager* _localDataManager = nullptr;
    WeaponObjectPool* _weaponObjectPool = nullptr;
    HandsGrabber* _handsGrabber = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Engine::ScopedConnection _dataChanged;
    Engine::ScopedConnection _pressConnection;
};
