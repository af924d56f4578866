/*
 * Supplies the phone and the opening animation around which IdlePropStateBase runs the idle: the
 * base calls StartActivity as the state starts and compares what leaves the body's sockets with
 * Prop.
 */
#include "NPC/States/Idle/IdlePhoneCallingState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(IdlePhoneCallingState)

void IdlePhoneCallingState::Serialize(Engine::Archive& archive)
{
    archive.Field("_phone", _phone);
    IdlePropStateBase::Serialize(archive);
}

Socketable* IdlePhoneCallingState::Prop() const
{
    // With no phone set, the base's OnDetach finds no match and ignores whatever leaves the
    // sockets.
    return _phone.Get();
}

void IdlePhoneCallingState::StartActivity()
{
    // The emotions binding is optional; an actor without it still plays the animation.
    if (_emotionsModule != nullptr)
        _emotionsModule->ResetEmotion(1.0f);
    _animatorModule->CrossFadeInFixedTime(Velmora::Actors::ActorAnimatorFields::States::PHONE_CALLING, 0.2f);
}

} // namespace Velmora::Zoo::Actors
