/*
 * Creates tween cores, keeps the top-level ones alive through shared pointers, and advances them
 * pass by pass. The factories build a core, hand it to Register and return a handle to it.
 * Register puts the core in _tweens, or in _pending while a walk is running; Update and KillWhere
 * walk under an IterationScope and then call Flush, which removes killed or nested cores and takes
 * in the pending ones. Until that flush, walks and queries skip such cores by their flags.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>
#include <random>

namespace Engine
{

// While the manager walks its list, new tweens wait in _pending and nothing is removed, so the walk never
// sees the list change under it.
class TweenManager::IterationScope
{
public:
    // A counter and not a flag, because walks nest: a callback run by Update may call Kill, whose
    // own scope must not end the outer walk's protection.
    explicit IterationScope(TweenManager& manager) : _manager(manager) { ++_manager._iterating; }
    ~IterationScope() { --_manager._iterating; }
    IterationScope(const IterationScope&) = delete;
    IterationScope& operator=(const IterationScope&) = delete;

private:
    TweenManager& _manager;
};

TweenManager::TweenManager() : _seedState(std::random_device{}()) {}

TweenManager::~TweenManager()
{
    // Drop the sequences' hold on their children too, so no core outlives the manager it points at.
    _pending.clear();
    _tweens.clear();
}

void TweenManager::Register(const std::shared_ptr<TweenCore>& core)
{
    if (_iterating > 0)
        _pending.push_back(core);
    else
        _tweens.push_back(core);
}

// Does nothing inside a walk; the outermost Update or KillWhere calls it again once its scope has
// closed, and _dirty keeps its value until then.
void TweenManager::Flush()
{
    if (_iterating > 0)
        return;
    if (_dirty)
    {
        _dirty = false;
        std::erase_if(_tweens,
                      [](const std::shared_ptr<TweenCore>& core) { return core->IsKilled() || core->IsNested(); });
    }
    if (!_pending.empty())
    {
        for (auto& core : _pending)
        {
            if (!core->IsKilled() && !core->IsNested())
                _tweens.push_back(std::move(core));
        }
        _pending.clear();
    }
}

void TweenManager::Update(TweenUpdateType updateType, float scaledDelta, float unscaledDelta)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_updating)
    {
        Log::Warning("[TweenManager] Update called from inside a tween callback; ignored");
        return;
    }
    _updating = true;
    {
        // The inner block ends this scope before the Flush below, which would otherwise see
        // _iterating above zero and return.
        IterationScope scope(*this);
        // Callbacks can't grow _tweens here, since Register diverts to _pending, so the count and
        // the indexes hold for the whole walk.
        const size_t count = _tweens.size();
        for (size_t i = 0; i < count; ++i)
        {
            TweenCore& core = *_tweens[i];
            if (core.IsKilled() || core.IsNested() || core.UpdateType() != updateType)
                continue;
            core.Advance(core.IsIndependent() ? unscaledDelta : scaledDelta);
        }
    }
    _updating = false;
    Flush();
}

template <typename T>
Tween TweenManager::MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                                   float duration, const T* start)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto core = std::make_shared<ValueTween<T>>(*this, std::move(getter), std::move(setter), end, duration);
    // The value is copied into the core, so the pointer need only be valid during this call; Value
    // passes the address of its own parameter.
    if (start != nullptr)
        core->SetStartValue(*start);
    Register(core);
    return Tween(core);
}

// To and FromTo have their bodies in the header but this template does not, so each type that
// TweenValue admits needs an instantiation here; a type added only there fails to link.
template Tween TweenManager::MakeValueTween<float>(std::function<float()>, std::function<void(float)>, const float&,
                                                   float, const float*);
template Tween TweenManager::MakeValueTween<int>(std::function<int()>, std::function<void(int)>, const int&, float,
                                                 const int*);
template Tween TweenManager::MakeValueTween<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                                     const Vector2&, float, const Vector2*);
template Tween TweenManager::MakeValueTween<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                                     const Vector3&, float, const Vector3*);
template Tween TweenManager::MakeValueTween<Vector4>(std::function<Vector4()>, std::function<void(Vector4)>,
                                                     const Vector4&, float, const Vector4*);
template Tween TweenManager::MakeValueTween<Color>(std::function<Color()>, std::function<void(Color)>, const Color&,
                                                   float, const Color*);
template Tween TweenManager::MakeValueTween<Quaternion>(std::function<Quaternion()>, std::function<void(Quaternion)>,
                                                        const Quaternion&, float, const Quaternion*);

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onValue)
{
    // With no getter there is no target to read, so the fixed start is what makes the tween begin
    // at `from`.
    return MakeValueTween<float>(nullptr, std::move(onValue), to, duration, &from);
}

Tween TweenManager::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                            float duration)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // The three zeros are not used: in alpha-only mode red, green and blue come from the start
    // colour and the getter.
    auto core = std::make_shared<ValueTween<Color>>(*this, std::move(getter), std::move(setter),
                                                    Color(0.0f, 0.0f, 0.0f, endAlpha), duration);
    core->SetAlphaOnly();
    Register(core);
    return Tween(core);
}

Tween TweenManager::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& punch,
                          float duration, int vibrato, float elasticity)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto core =
        std::make_shared<PunchTween>(*this, std::move(getter), std::move(setter), punch, duration, vibrato, elasticity);
    Register(core);
    return Tween(core);
}

Tween TweenManager::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                          const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                          std::optional<uint32_t> seed)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!seed)
    {
        // splitmix64 step: cheap, and distinct seeds for shakes made in the same frame.
        uint64_t z = (_seedState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Only the low 32 bits are kept. After SeedShakes with the same value, unseeded shakes
        // made in the same order get the same seeds.
        seed = static_cast<uint32_t>(z ^ (z >> 31));
    }
    auto core = std::make_shared<ShakeTween>(*this, std::move(getter), std::move(setter), duration, strength, vibrato,
                                             randomness, fadeOut, *seed);
    Register(core);
    return Tween(core);
}

Tween TweenManager::Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
                         float jumpPower, int jumpCount, float duration)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto core =
        std::make_shared<JumpTween>(*this, std::move(getter), std::move(setter), end, jumpPower, jumpCount, duration);
    Register(core);
    return Tween(core);
}

Tween TweenManager::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         std::vector<Vector3> waypoints, float duration, PathType type, int resolution)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto core = std::make_shared<PathTween>(*this, std::move(getter), std::move(setter), std::move(waypoints), duration,
                                            type, resolution);
    Register(core);
    return Tween(core);
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    Sequence sequence = CreateSequence();
    // Built as a gap followed by a callback, so DelayedCall(2.0f, f) runs f once 2 seconds of the
    // sequence have played. The flag goes to the one-argument SetUpdate, and when true it makes
    // Update feed this sequence unscaledDelta.
    sequence.AppendInterval(seconds).AppendCallback(std::move(callback)).SetUpdate(ignoreTimeScale);
    return Tween(sequence);
}

Sequence TweenManager::CreateSequence()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto core = std::make_shared<SequenceCore>(*this);
    Register(core);
    return Sequence(core);
}

// Shared by Kill and KillAll; with `any` true the target is not looked at. Both lists are walked
// because a tween made earlier in a running pass is still in _pending. When called from a
// callback, it leaves the removal of killed cores to the outer walk.
int TweenManager::KillWhere(const void* target, bool any, bool complete)
{
    int killed = 0;
    {
        IterationScope scope(*this);
        for (auto* list : {&_tweens, &_pending})
        {
            // Completing runs callbacks that may make tweens; those land in _pending after this count.
            const size_t count = list->size();
            for (size_t i = 0; i < count; ++i)
            {
                // Indexed afresh each time: a callback may add to _pending and reallocate it,
                // which would break an iterator but not this index or the reference to the core
                // itself.
                TweenCore& core = *(*list)[i];
                if (core.IsKilled() || core.IsNested() || (!any && core.Target() != target))
                    continue;
                core.Kill(complete);
                ++killed;
            }
        }
    }
    Flush();
    return killed;
}

int TweenManager::Kill(const void* target, bool complete)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Null is no wildcard: it matches nothing here, and KillAll is the way to reach tweens
    // whatever their target.
    if (target == nullptr)
        return 0;
    return KillWhere(target, false, complete);
}

int TweenManager::KillAll(bool complete)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    return KillWhere(nullptr, true, complete);
}

bool TweenManager::IsTweening(const void* target) const
{
    if (target == nullptr)
        return false;
    // Looks in _pending too, so a tween made a moment ago inside a callback is already reported.
    for (const auto* list : {&_tweens, &_pending})
    {
        for (const auto& core : *list)
        {
            if (!core->IsKilled() && !core->IsNested() && core->Target() == target)
                return true;
        }
    }
    return false;
}

int TweenManager::ActiveCount() const
{
    int count = 0;
    for (const auto* list : {&_tweens, &_pending})
    {
        for (const auto& core : *list)
        {
            if (!core->IsKilled() && !core->IsNested())
                ++count;
        }
    }
    return count;
}

} // namespace Engine
