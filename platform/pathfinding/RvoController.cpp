/*
 * Ties one body to an agent in the service's simulator, which exists between OnEnable and
 * OnDisable. SetTarget stores the goal, and CalculateMovementDelta turns it into a wished
 * velocity, hands that to the agent and returns a displacement. The simulator reads the wish when
 * it steps, so the avoiding velocity used here comes from an earlier step.
 */
#include "platform/pathfinding/RvoController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"
#include "platform/pathfinding/PathFindingService.h"

#include <cmath>

namespace Platform
{

BIRDTOWN_REGISTER_COMPONENT(RvoController)

void RvoController::Construct(PathFindingService* service)
{
    _service = service;
}

PathFindingService* RvoController::Service()
{
    // Looked up once and kept; the other methods read the reference directly and never search the
    // scene.
    if (!_service)
        _service = GetScene().FindObjectOfType<PathFindingService>();
    return _service.Get();
}

void RvoController::SetTarget(const Engine::Vector3& point, float speed, float maxSpeed,
                              const Engine::Vector3& endOfPath)
{
    _target = point;
    // Floored at zero first, so the clamp below has ordered bounds.
    _maxSpeed = std::max(0.0f, maxSpeed);
    _speed = std::clamp(speed, 0.0f, _maxSpeed);
    _endOfPath = endOfPath;
}

Engine::Vector2 RvoController::Wish(const Engine::Vector2& position) const
{
    Engine::Vector2 toTarget = Engine::Vector2(_target.x, _target.z) - position;
    float speed = _speed;
    if (std::isfinite(_endOfPath.x) && std::isfinite(_endOfPath.z))
    {
        float left = Engine::Distance(Engine::Vector2(_endOfPath.x, _endOfPath.z), position);
        // Within the last metre the speed scales with what is left: 4 m/s at 0.25 m becomes 1 m/s.
        speed *= std::clamp(left, 0.0f, 1.0f);
    }
    return Engine::Normalize(toTarget) * speed;
}

Engine::Vector3 RvoController::CalculateMovementDelta(const Engine::Vector3& position, float deltaTime)
{
    Engine::Vector2 at(position.x, position.z);
    Engine::Vector2 wish = Wish(at);
    Engine::Vector2 velocity = wish;
    PathFindingService* service = _agent >= 0 ? _service.Get() : nullptr;
    if (RvoAgent* agent = service != nullptr ? service->Rvo().GetAgent(_agent) : nullptr)
    {
        agent->position = at;
        agent->desiredVelocity = wish;
        agent->radius = radius;
        agent->maxSpeed = _maxSpeed;
        agent->locked = locked;
        // With no neighbours at the last step, the fresh wish is used and the simulator's velocity
        // ignored.
        if (agent->crowded)
            velocity = agent->velocity;
    }
    // Never further than the target in one call.
    Engine::Vector2 delta = velocity * deltaTime;
    // At 5 m/s over 0.1 s the step is 0.5 m; with 0.2 m to go it is scaled by 0.4 and ends on the
    // target.
    float reach = Engine::Distance(Engine::Vector2(_target.x, _target.z), at);
    float length = Engine::Magnitude(delta);
    if (length > reach && length > 0.0f)
        delta *= reach / length;
    return {delta.x, 0.0f, delta.y};
}

Engine::Vector3 RvoController::Velocity() const
{
    PathFindingService* service = _agent >= 0 ? _service.Get() : nullptr;
    if (RvoAgent* agent = service != nullptr ? service->Rvo().GetAgent(_agent) : nullptr)
        return {agent->velocity.x, 0.0f, agent->velocity.y};
    return Engine::Vector3(0.0f);
}

void RvoController::OnEnable()
{
    PathFindingService* service = Service();
    // A held id means the agent is already registered, so a repeated call adds no second one.
    if (service == nullptr || _agent >= 0)
        return;
    RvoAgent agent;
    Engine::Vector3 position = GetTransform().GetPosition();
    agent.position = {position.x, position.z};
    agent.radius = radius;
    agent.locked = locked;
    agent.maxSpeed = _maxSpeed;
    _agent = service->Rvo().AddAgent(agent);
}

void RvoController::OnDisable()
{
    if (_agent >= 0)
        if (PathFindingService* service = _service.Get())
            service->Rvo().RemoveAgent(_agent);
    // The simulator hands freed ids out again, so a kept one could reach another controller's
    // agent.
    _agent = -1;
}

void RvoController::OnDestroy()
{
    // Harmless after an earlier OnDisable, as the id is then -1.
    OnDisable();
}

void RvoController::Serialize(Engine::Archive& archive)
{
    archive.Field("radius", radius);
    archive.Field("locked", locked);
}

} // namespace Platform
