#pragma once
// Makes and runs every tween of one game. The frame loop owns one and calls Update once per pass (each
// physics step, the frame update, the late update); tests create their own and step it by hand. Tweens
// made or killed from inside tween callbacks take effect safely: new ones first move in the next pass,
// killed ones are dropped after it. Main thread only.
//
// Target-specific shortcuts (move a transform, fade a material) are small free functions on top of To():
//   Tween MoveTo(TweenManager& tweens, Transform& t, Vector3 end, float duration)
//   { return tweens.To([&t] { return t.Position(); }, [&t](Vector3 p) { t.SetPosition(p); }, end, duration)
//         .SetTarget(&t); }

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace Engine
{

class TweenCore;

// The value types a getter/setter tween can animate.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Vector4> || std::same_as<T, Color> || std::same_as<T, Quaternion>;

// The value type a getter returns.
template <typename Getter> using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

class TweenManager
{
public:
    TweenManager();
    // Drops every tween without calling its callbacks; handles go inactive.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Restarts the seeds given to shakes made without one, which otherwise start from a varying source.
    void SeedShakes(uint64_t seed) { _seedState = seed; }

    // Advances the tweens of `updateType` by `scaledDelta` seconds, or by `unscaledDelta` for those set to
    // update independently of the time scale. Called from a tween callback, it does nothing.
    void Update(TweenUpdateType updateType, float scaledDelta, float unscaledDelta);

    // A tween of what `getter` returns (float, int, Vector2/3/4, Color, Quaternion) to `end` over `duration`
    // seconds, written through `setter`. The start is read when the tween starts, after its delay.
    // Quaternions turn the shortest way.
    template <typename Getter, typename Setter>
    requires TweenValue<TweenValueOf<Getter>> && std::invocable<Setter&, TweenValueOf<Getter>>
        Tween To(Getter getter, Setter setter, const std::type_identity_t<TweenValueOf<Getter>>& end, float duration)
    {
        using T = TweenValueOf<Getter>;
        return MakeValueTween<T>(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end,
                                 duration, nullptr);
    }

    // As To(), but from a fixed `start` instead of what the getter returns.
    template <typename Getter, typename Setter>
    requires TweenValue<TweenValueOf<Getter>> && std::invocable<Setter&, TweenValueOf<Getter>>
        Tween FromTo(Getter getter, Setter setter, const std::type_identity_t<TweenValueOf<Getter>>& start,
                     const std::type_identity_t<TweenValueOf<Getter>>& end, float duration)
    {
        using T = TweenValueOf<Getter>;
        return MakeValueTween<T>(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end,
                                 duration, &start);
    }

    // A float that exists only in the tween: each new value goes to `onValue`.
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Changes the alpha of a colour only; red, green and blue stay as the target has them.
    Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);

    // Springs the value towards value + `punch` and back, `vibrato` half-swings; `elasticity` 0..1 scales the
    // swings behind the start. Linear ease unless set.
    Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& punch,
                float duration, int vibrato = 10, float elasticity = 1.0f);
    // Random offsets up to `strength` per axis around the value, `vibrato` per second, each within
    // `randomness` degrees (0..180) of the opposite of the last; ends at the start. Without a seed every shake
    // differs. Linear ease unless set.
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                const Vector3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                std::optional<uint32_t> seed = std::nullopt);
    // `jumpCount` hops of `jumpPower` metres (on y) while moving straight to `end`. Linear ease unless set;
    // relative makes `end` an offset.
    Tween Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
               float jumpPower, int jumpCount, float duration);
    // From the current value through `waypoints` at constant speed; relative makes them offsets from the start.
    Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
               float duration, PathType type = PathType::Linear, int resolution = 10);

    // Calls `callback` after `seconds`, of unscaled time when `ignoreTimeScale`.
    Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);
    // An empty sequence, ready to be built.
    Sequence CreateSequence();

    // Kills the top-level tweens whose target is `target` (completing them first when `complete`); returns
    // how many.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    // Top-level tweens alive, sequences counted once with their content.
    int ActiveCount() const;

private:
    friend class TweenCore;

    class IterationScope;

    template <typename T>
    Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration,
                         const T* start);
    void Register(const std::shared_ptr<TweenCore>& core);
    void MarkDirty() { _dirty = true; }
    void Flush();
    int KillWhere(const void* target, bool any, bool complete);

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    std::vector<std::shared_ptr<TweenCore>> _pending; // made while walking _tweens; joined after the walk
    int _iterating = 0;
    bool _updating = false;
    bool _dirty = false;
    uint64_t _seedState; // source of seeds for unseeded shakes
};

} // namespace Engine
