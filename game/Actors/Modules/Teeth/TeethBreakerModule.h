#pragma once
// Knocks out the tooth nearest to a hard head hit: the tooth leaves the mouth and a loose copy flies
// out as a small physics object. Only the newest loose teeth stay in the town; older ones are removed
// so a long session does not pile them up. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Actors/Modules/Teeth/Tooth.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <deque>
#include <string>
#include <vector>

namespace Engine
{
class DiContainer;
class GameObject;
class Transform;
} // namespace Engine

namespace Velmora::Actors
{

class BodyReferencesModule;

class TeethBreakerModule final : public ActorModuleOf<TeethBreakerModule>
{
public:
    void Construct(BodyReferencesModule& bodyReferences, Engine::DiContainer& container);
    void InitializeModule() override {}
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    const std::vector<Tooth>& Teeth() const { return _teeth; }
    // Loose teeth of this mouth still in the town, oldest first.
    const std::deque<Engine::Ref<Engine::GameObject>>& LooseTeeth() const { return _looseTeeth; }

    void OnHit(const HitParams& hit);
    void BreakNearestTeeth(const Engine::Vector3& point, const Engine::Vector3& impulse);
    void BreakTooth(Tooth& tooth, const Engine::Vector3& impulse);
    void BreakAllTeeth(const Engine::Vector3& point, const Engine::Vector3& impulse);

private:
    static bool IsWhole(const Tooth& tooth);

    std::vector<Tooth> _teeth;
    float _breakDistance = 0.05f;
    float _breakImpulse = 2.0f;
    float _toothImpulseMultiplier = 0.1f;
    Engine::Ref<Engine::Transform> _spitForward;
    float _spitForce = 0.4f;
    std::string _toothPrefab = "templates/LooseTooth";
    float _breakTotalDistance = 0.2f;
    int _maxLooseTeeth = 8;
    float _breakDistanceSqr = 0.0f;
    float _breakTotalDistanceSqr = 0.0f;
    std::deque<Engine::Ref<Engine::GameObject>> _looseTeeth;
    BodyReferencesModule* _bodyReferences = nullptr;
    Engine::DiContainer* _container = nullptr;
    Engine::ScopedConnection _hitConnection;
};

} // namespace Velmora::Actors
