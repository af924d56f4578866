/*
 * Plays the mayor's speech as an endless round: an idle clip with a random pause, then a speech
 * clip with a voice line, and cheers from the picket a little later. The round is one coroutine
 * and each cheer a second one beside it, so the delay of the cheers does not hold up the speech.
 * Leaving the state by a knock-out ends the picket.
 */
#include "Police/States/Picket/MayorSpeakState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Police/Picket/PicketSystem.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(MayorSpeakState)

namespace
{
int RandomEntry(const std::vector<int>& states)
{
    // The list must not be empty, which both callers test first. The upper bound is exclusive:
    // three entries give index 0, 1 or 2.
    return states[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(states.size())))];
}
} // namespace

void MayorSpeakState::Serialize(Engine::Archive& archive)
{
    archive.Field("_idleDurationRange", _idleDurationRange);
    archive.Field("_idleStates", _idleStates);
    archive.Field("_speakStates", _speakStates);
    archive.Field("_mayorVoice", _mayorVoice);
}

void MayorSpeakState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    PlaceIdlePoint(_animatorModule->Root());
    // Set before the speech coroutine can ask for a line through this mouth.
    if (_mouthOpener != nullptr)
        _mouthOpener->SetVoice(_mayorVoice);
}

void MayorSpeakState::OnStartState()
{
    IdleStateBase::OnStartState();
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.5f);
}

Engine::Routine MayorSpeakState::StepByStep()
{
    Engine::WaitForNextFrame frame;
    while (true)
    {
        if (!_idleStates.empty())
            _animatorModule->CrossFadeInFixedTime(RandomEntry(_idleStates), 0.5f);
        // The pause is taken even without idle clips, so it also spaces out the speeches.
        Engine::WaitForSeconds pause(Engine::Random::Range(_idleDurationRange.x, _idleDurationRange.y));
        co_await pause;

        if (!_speakStates.empty())
        {
            // Kept in a variable, so that the wait below lasts as long as the very clip that was
            // started.
            const int speech = RandomEntry(_speakStates);
            _animatorModule->CrossFadeInFixedTime(speech, 0.5f);
            // Skipped while the mayor still speaks or every voice source is busy; the cheers come anyway.
            if (_actorVoicelineManager != nullptr && _mouthOpener != nullptr)
                _actorVoicelineManager->PlayOnActor(*_mouthOpener, VoicelineType::CampaignStopRire, false, false);
            ++_speeches;
            // Runs beside the speech: a clip of 10 seconds is cheered 4 seconds in, while one of 3
            // seconds is cheered about a second into the next idle pause.
            StartRoutine(Cheer());
            Engine::WaitForSeconds speaking(_animatorModule->GetStateDuration(speech));
            co_await speaking;
        }
        // Empty lists and no pause must still leave the frame.
        co_await frame;
    }
}

Engine::Routine MayorSpeakState::Cheer()
{
    Engine::WaitForSeconds delay(4.0f);
    co_await delay;
    // Counts the round even if nothing can be played for it.
    ++_cheerRounds;
    // Tested after the delay, since the picket may be gone by then. The screams come from the
    // picket's position, not from the mayor.
    if (_actorVoicelineManager != nullptr && _picketSystem)
        _actorVoicelineManager->PlayFakeScreams(_picketSystem->GetTransform().GetPosition(), 2.0f, 5,
                                                VoicelineType::ApproveScream);
}

void MayorSpeakState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    _headIKModule->SetBodyWeight(-1.0f);
    _headIKModule->SetHeadWeight(-1.0f);
    // The destroy test comes first, so that the removal of the actor is not taken for a knock-out.
    if (!byDestroy && _picketSystem && StateMachine()->ChangedToStateID() == ActorStatesBase::Knockout)
        _picketSystem->EndPicket(true);
}

} // namespace Velmora::Zoo::Actors
