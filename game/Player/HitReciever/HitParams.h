#pragma once
// One impact on its way to a target: who caused it, what kind it is, the receiver it reached,
// where and how hard. A plain value, copied whenever it is passed, so every listener gets its
// own copy. Units of Impulse depend on the producer; its length is what thresholds compare.

#include "Player/HitReciever/ImpactType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

class HitRecieverBase;

struct HitParams
{
    // The object that caused the hit.
    Engine::Ref<Engine::GameObject> Invoker;
    ::ImpactType ImpactType = ::ImpactType::None;
    Engine::Ref<HitRecieverBase> HitReciever;
    // World space.
    Engine::Vector3 Point{0.0f};
    Engine::Vector3 Impulse{0.0f};
    // The delivering receiver's threshold; producers pass -1 and Hit fills it in.
    float ImpulseTrigger = -1.0f;
    // Health points; -1 when the producer carries none.
    int32_t Damage = -1;

    HitParams() = default;
    HitParams(Engine::Ref<Engine::GameObject> invoker, ::ImpactType impactType,
              Engine::Ref<HitRecieverBase> hitReciever, const Engine::Vector3& point, const Engine::Vector3& impulse,
              float impulseTrigger, int32_t damage)
        : Invoker(std::move(invoker)), ImpactType(impactType), HitReciever(std::move(hitReciever)), Point(point),
          Impulse(impulse), ImpulseTrigger(impulseTrigger), Damage(damage)
    {
    }
};
