/*
 * Runs the wander as a coroutine that alternates standing and walking by handing DuckMovement a
 * new target each time. Update eases the mouth and starts the coroutine whenever _isChilling is
 * clear, as OnEnable and OnDisable leave it. Awake has to seed _random before the coroutine draws
 * its first wait.
 */
#include "Interactables/Ducks/DuckStates.h"

#include "GeneralTools/Utilities/UtilitiesRandom.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Interactables/Ducks/DuckHead.h"
#include "Interactables/Ducks/DuckMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DuckStates)

void DuckStates::Construct(Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
}

void DuckStates::Serialize(Engine::Archive& archive)
{
    archive.Field("_duckMovement", _duckMovement);
    archive.Field("_duckSoundIdle", _duckSoundIdle);
    archive.Field("_duckHead", _duckHead);
    archive.Field("_walkSpeed", _walkSpeed);
    archive.Field("_stayTimeRange", _stayTimeRange);
    archive.Field("_walkTimeRange", _walkTimeRange);
    archive.Field("_mouth", _mouth);
    archive.Field("_mouthSmoothSpeed", _mouthSmoothSpeed);
}

void DuckStates::Awake()
{
    // The seed comes from the position on waking, so ducks placed apart can draw different waits
    // and headings.
    _random.seed(VLM::Utilities::PlacementSeed(GetTransform().GetPosition()) * 2246822519u + 7u);
}

void DuckStates::OnEnable()
{
    if (_duckSoundIdle && _audioManager != nullptr)
        _audioManager->PlayLoopingSound(_duckSoundIdle, GetTransform());
    // The wander ends with the object; switched on again, the duck starts wandering anew.
    _isChilling = false;
}

void DuckStates::OnDisable()
{
    if (_audioManager != nullptr)
        _audioManager->StopLoopingSound(GetTransform());
    if (_wander)
        StopRoutine(*_wander);
    _wander.reset();
    _isChilling = false;
}

Engine::Vector3 DuckStates::WalkDirection(float x, float z)
{
    return Engine::Normalize(Engine::Vector3(x, 0.0f, z));
}

float DuckStates::Draw(const Engine::Vector2& range)
{
    // The distribution excludes its upper bound, so the bound moves up by one float: with (1, 3) a
    // draw of exactly 3 stays possible. The range must not have its maximum below its minimum.
    return std::uniform_real_distribution<float>(range.x, std::nextafter(range.y, range.y + 1.0f))(_random);
}

void DuckStates::Update()
{
    if (Engine::Transform* mouth = _mouth.Get())
    {
        const float current = mouth->GetLocalPosition().x;
        // Clamped so that a long frame lands on the target instead of passing it: at speed 5, 0.02
        // s covers a tenth of the gap and 0.5 s all of it.
        const float t = Engine::Mathf::Clamp01(GetWorld().GetTime().DeltaTime() * _mouthSmoothSpeed);
        mouth->SetLocalPosition({current + (_targetMouthValue - current) * t, 0.0f, 0.0f});
    }
    if (!_isChilling)
    {
        StopAllRoutines();
        _wander = StartRoutine(Wander());
        _isChilling = true;
    }
}

Engine::Routine DuckStates::Wander()
{
    _targetMouthValue = 0.0f;
    if (DuckMovement* movement = _duckMovement.Get())
        movement->SetMaxSpeed(_walkSpeed);
    if (DuckHead* head = _duckHead.Get())
        head->SetTarget(nullptr);
    while (true)
    {
        DuckMovement* movement = _duckMovement.Get();
        if (movement == nullptr)
            co_return;
        _isWalking = false;
        // Its own position as the target keeps the duck standing.
        movement->SetTargetPosition(movement->BodyTransform().GetPosition());
        co_await Engine::WaitForSeconds{Draw(_stayTimeRange)};
        // Fetched again because the motor may have gone during the wait.
        movement = _duckMovement.Get();
        if (movement == nullptr)
            co_return;
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const float x = unit(_random);
        const float z = unit(_random);
        _isWalking = true;
        // The target lies well past what a walk covers, about 3 units at speed 1 for 3 seconds, so
        // the timer ends the walk and not arrival.
        movement->SetTargetPosition(movement->BodyTransform().GetPosition() + WalkDirection(x, z) * 100.0f);
        co_await Engine::WaitForSeconds{Draw(_walkTimeRange)};
    }
}
