/*
 * Keeps one tutorial screen current and lets that role move forward only. Start gathers one
 * material per drone in a list parallel to the drones and the ramp handles, so a single index
 * serves all three, then lights screen 0. SetActiveScreen puts out the current screen, records the
 * new index and starts its ramp; AnimateScreen is the routine behind both switching off and
 * switching on. Despite its name, _previousScreen holds the index last accepted, that is the
 * current screen.
 */
#include "QuestSystem/Tutorial/TutorialVideoController.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "QuestSystem/Tutorial/TutorialDroneLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TutorialVideoController)

void TutorialVideoController::Serialize(Engine::Archive& archive)
{
    archive.Field("_drones", _drones);
    archive.Field("_tvActivatedSound", _tvActivatedSound);
}

void TutorialVideoController::Start()
{
    _materials.clear();
    for (const Engine::Ref<TutorialDroneLogic>& drone : _drones)
    {
        // A missing drone or screen still gets a null entry, so material 2 goes on belonging to
        // drone 2.
        Engine::Renderer* screen = drone ? drone->ScreenRenderer.Get() : nullptr;
        // GetMaterial gives the renderer a copy of its own.
        _materials.push_back(screen != nullptr ? screen->GetMaterial() : nullptr);
    }
    _ramps.assign(_drones.size(), Engine::RoutineHandle{});
    // With -1 the call below passes the order check and finds no earlier screen to put out; with
    // no drones it returns at the range check.
    _previousScreen = -1;
    SetActiveScreen(0);
}

Engine::Material* TutorialVideoController::ScreenMaterial(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < _materials.size() ? _materials[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

void TutorialVideoController::SetActiveScreen(int index)
{
    // An equal index passes: with screen 2 current, 1 is turned away, 2 goes out and starts again,
    // and 3 takes over.
    if (index < _previousScreen || index < 0 || static_cast<size_t>(index) >= _drones.size())
        return;
    if (_previousScreen >= 0)
    {
        StartRoutine(AnimateScreen(_previousScreen, 0.0f));
        if (TutorialDroneLogic* drone = _drones[static_cast<size_t>(_previousScreen)].Get())
            drone->Stop();
    }
    // Recorded before the null check, so a step whose drone is missing still counts and lower
    // steps stay shut out.
    _previousScreen = index;
    TutorialDroneLogic* drone = _drones[static_cast<size_t>(index)].Get();
    if (drone == nullptr)
        return;
    drone->Play();
    if (_audioManager != nullptr && _tvActivatedSound)
        _audioManager->PlaySound(_tvActivatedSound, drone->GetTransform().GetPosition());
    _ramps[static_cast<size_t>(index)] = StartRoutine(AnimateScreen(index, 1.0f));
}

Engine::Routine TutorialVideoController::AnimateScreen(int previousScreen, float power)
{
    const size_t slot = static_cast<size_t>(previousScreen);
    Engine::Material* material = ScreenMaterial(previousScreen);
    if (power <= 0.0f)
    {
        // A ramp still running on this screen would light it again.
        if (slot < _ramps.size() && _ramps[slot])
        {
            StopRoutine(_ramps[slot]);
            _ramps[slot] = {};
        }
        if (material != nullptr)
        {
            material->DisableKeyword(UseScreenKeyword);
            material->SetFloat(EnablingPowerName, 0.0f);
        }
        co_return;
    }
    if (material == nullptr)
        co_return;
    // The screen effect is switched on with the ramp, or the screen would never show it.
    material->EnableKeyword(UseScreenKeyword);
    // Half the fixed step is added each time: at a step of 0.02 s that is 0.01, so about 100 steps
    // lead to 1. The last value may pass power by less than one increment.
    float value = 0.0f;
    while (value < power)
    {
        value += GetRuntime().GetTime().FixedDeltaTime() * 0.5f;
        material->SetFloat(EnablingPowerName, value);
        Engine::WaitForFixedUpdate step;
        co_await step;
    }
    if (slot < _ramps.size())
        _ramps[slot] = {};
}
