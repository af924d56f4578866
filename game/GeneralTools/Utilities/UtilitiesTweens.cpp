// Ready-made transform tweens.
#include "GeneralTools/Utilities/UtilitiesTweens.h"

namespace VLM
{

namespace
{
Engine::Tween LocalScaleTo(Engine::Transform& target, const Engine::Vector3& end, float duration)
{
    Engine::Transform* t = &target;
    return target.GetRuntime()
        .Tweens()
        .To([t] { return t->GetLocalScale(); }, [t](Engine::Vector3 scale) { t->SetLocalScale(scale); }, end, duration)
        .SetTarget(t);
}

Engine::Tween LocalRotateTo(Engine::Transform& target, const Engine::Vector3& eulerDegrees, float duration)
{
    Engine::Transform* t = &target;
    return target.GetRuntime()
        .Tweens()
        .To([t] { return t->GetLocalRotation(); }, [t](Engine::Quaternion rotation) { t->SetLocalRotation(rotation); },
            Engine::Euler(eulerDegrees), duration)
        .SetEase(Engine::Ease::InOutSine)
        .SetTarget(t);
}
} // namespace

bool Utilities::Detail::IsWhiteSpace(char32_t c)
{
    return (c >= U'\t' && c <= U'\r') || c == U' ' || c == U'\u0085' || c == U'\u00A0' || c == U'\u1680' ||
           (c >= U'\u2000' && c <= U'\u200A') || c == U'\u2028' || c == U'\u2029' || c == U'\u202F' || c == U'\u205F' ||
           c == U'\u3000';
}

Engine::Sequence Utilities::DOLoopedPulse(Engine::Transform& target, float duration)
{
    Engine::TweenManager& tweens = target.GetRuntime().Tweens();
    float d = (duration - duration * 0.67f) * 0.5f;
    // One pulse per loop: a tween sits in one sequence only, so the pulse cannot be placed twice.
    Engine::Sequence pulse = tweens.CreateSequence();
    pulse.Append(LocalScaleTo(target, Vector3(0.925f), d).SetEase(Engine::Ease::Linear));
    pulse.Append(LocalScaleTo(target, Vector3(1.0f), 1.5f).SetEase(Engine::Ease::OutElastic));

    // The rest ignores the time scale while the pulse follows it, and one timeline runs on one clock only: so
    // the pulse is kept when it completes, and a delayed call on unscaled time restarts it after the rest.
    struct Rest
    {
        Engine::Sequence Pulse;
        Engine::Tween Wait;
    };
    auto rest = std::make_shared<Rest>();
    rest->Pulse = pulse; // handles never own, so the callbacks below holding it make no cycle
    std::weak_ptr<void> life = target.LifeToken();
    pulse.SetAutoKill(false).SetTarget(&target).SetLink(life);
    pulse.OnComplete(
        [&tweens, rest, d, life]
        {
            rest->Wait = tweens.DelayedCall(
                d, [rest] { rest->Pulse.Restart(); }, true);
            rest->Wait.SetLink(life);
        });
    pulse.OnKill([rest] { rest->Wait.Kill(); });
    return pulse;
}

Engine::Tween Utilities::DOLocalRotateBy(Engine::Transform& target, const Vector3& eulerDegrees, float duration)
{
    Engine::Transform* t = &target;
    // Each update adds only the step since the last, so other code may turn the target meanwhile.
    auto done = std::make_shared<float>(0.0f);
    return target.GetRuntime()
        .Tweens()
        .Value(0.0f, 1.0f, duration,
               [t, done, eulerDegrees](float share)
               {
                   t->SetLocalRotation(t->GetLocalRotation() * Engine::Euler(eulerDegrees * (share - *done)));
                   *done = share;
               })
        .SetTarget(t)
        .SetLink(target.LifeToken());
}

Engine::Tween Utilities::DOPunchLocalPosition(Engine::Transform& target, const Vector3& punch, float duration,
                                              int vibrato, float elasticity)
{
    Engine::Transform* t = &target;
    return target.GetRuntime()
        .Tweens()
        .Punch([t] { return t->GetLocalPosition(); }, [t](Engine::Vector3 p) { t->SetLocalPosition(p); }, punch,
               duration, vibrato, elasticity)
        .SetTarget(t)
        .SetLink(target.LifeToken());
}

Engine::Tween Utilities::DOPunchLocalRotation(Engine::Transform& target, const Vector3& punchDegrees, float duration,
                                              int vibrato, float elasticity)
{
    Engine::Transform* t = &target;
    // Punched from the angles read at the start, so a turn of 359 degrees swings about 359, not about -1.
    auto start = std::make_shared<Vector3>(target.GetLocalEulerAngles());
    auto offset = std::make_shared<Vector3>(0.0f);
    return target.GetRuntime()
        .Tweens()
        .Punch([offset] { return *offset; },
               [t, start, offset](Engine::Vector3 angles)
               {
                   *offset = angles;
                   t->SetLocalEulerAngles(*start + angles);
               },
               punchDegrees, duration, vibrato, elasticity)
        .SetTarget(t)
        .SetLink(target.LifeToken());
}

Engine::Sequence Utilities::DOZTrembleRotate(Engine::Transform& target, float durationForOneDirection, float angle,
                                             int rotateCount)
{
    if (rotateCount < 1)
    {
        Engine::Log::Error("[Utilities] DOZTrembleRotate needs at least one rotation, got {}", rotateCount);
        return {};
    }
    Vector3 e = target.GetLocalEulerAngles();
    float step = durationForOneDirection / static_cast<float>(rotateCount);
    Engine::Sequence sequence = target.GetRuntime().Tweens().CreateSequence();
    sequence.Append(LocalRotateTo(target, {e.x, e.y, e.z - angle}, step * 0.5f));
    float sign = 1.0f;
    for (int i = 0; i < rotateCount; ++i)
    {
        sequence.Append(LocalRotateTo(target, {e.x, e.y, e.z + sign * angle}, step));
        sign = -sign;
    }
    sequence.Append(LocalRotateTo(target, e, step * 0.8f));
    sequence.SetTarget(&target).SetLink(target.LifeToken());
    return sequence;
}

Engine::Sequence Utilities::DOJumpLookAt(Engine::Transform& target, const Vector3& endValue, float jumpPower,
                                         int numJumps, float duration, bool snapping)
{
    Engine::TweenManager& tweens = target.GetRuntime().Tweens();
    Engine::Transform* t = &target;
    int n = std::max(1, numJumps);

    struct JumpState
    {
        float StartPosY = 0.0f;
        bool OffsetYSet = false;
        float OffsetY = -1.0f;
        // Where the hops land on the ground plane: endValue, or the start plus it when the jump is relative.
        Vector3 End{0.0f};
        Engine::Tween Vertical;
        Engine::Sequence Jump;
    };
    auto state = std::make_shared<JumpState>();

    auto getPosition = [t] { return t->GetPosition(); };
    auto setPosition = [t](Engine::Vector3 position) { t->SetPosition(position); };

    Engine::Tween vertical =
        tweens
            .To(
                getPosition,
                [t, state](Engine::Vector3 position)
                {
                    t->SetRotation(Engine::LookRotation(
                        t->GetPosition() - Vector3(state->End.x, position.y, state->End.z), Engine::Vectors::Up));
                    t->SetPosition(position);
                },
                Vector3(0.0f, jumpPower, 0.0f), duration / static_cast<float>(n * 2))
            .SetRelative()
            .SetAxis(Engine::AxisConstraint::Y)
            .SetSnapping(snapping)
            .SetEase(Engine::Ease::OutQuad)
            .SetLoops(n * 2, Engine::LoopType::Yoyo);
    state->Vertical = vertical;
    // The state holds the tween handles only weakly (handles never own), so capturing it here makes no cycle.
    vertical.OnStart(
        [t, state, endValue]
        {
            Vector3 start = t->GetPosition();
            state->StartPosY = start.y;
            state->End = state->Jump.IsRelative() ? start + endValue : endValue;
        });
    vertical.OnUpdate(
        [t, state, endValue]
        {
            if (!state->OffsetYSet)
            {
                state->OffsetYSet = true;
                state->OffsetY = state->Jump.IsRelative() ? endValue.y : endValue.y - state->StartPosY;
            }
            float f = state->Vertical.ElapsedPercentage(true);
            Vector3 position = t->GetPosition();
            position.y += state->OffsetY * Engine::Easing::Evaluate(Engine::Ease::OutQuad, f);
            t->SetPosition(position);
        });

    Engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(tweens.To(getPosition, setPosition, Vector3(endValue.x, 0.0f, 0.0f), duration)
                        .SetAxis(Engine::AxisConstraint::X)
                        .SetSnapping(snapping)
                        .SetEase(Engine::Ease::Linear));
    sequence.Join(tweens.To(getPosition, setPosition, Vector3(0.0f, 0.0f, endValue.z), duration)
                      .SetAxis(Engine::AxisConstraint::Z)
                      .SetSnapping(snapping)
                      .SetEase(Engine::Ease::Linear));
    sequence.Join(vertical);
    sequence.SetTarget(t).SetEase(Engine::Easing::DefaultEase).SetLink(target.LifeToken());
    // Made relative by the caller after this returns, so the flag is read when the hops begin.
    state->Jump = sequence;
    return sequence;
}

} // namespace VLM
