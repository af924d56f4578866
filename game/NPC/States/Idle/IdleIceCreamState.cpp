/*
 * Chooses between eating and crying from whether the ice cream sits in its socket, and goes back
 * to eating when that same ice cream is attached again.
 */
#include "NPC/States/Idle/IdleIceCreamState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

namespace States = Velmora::Actors::ActorAnimatorFields::States;

BIRDTOWN_REGISTER_COMPONENT(IdleIceCreamState)

void IdleIceCreamState::Serialize(Engine::Archive& archive)
{
    archive.Field("_iceCreamSocket", _iceCreamSocket);
    archive.Field("_iceCream", _iceCream);
    IdlePropStateBase::Serialize(archive);
}

Socketable* IdleIceCreamState::Prop() const
{
    return _iceCream.Get();
}

void IdleIceCreamState::StartActivity()
{
    // Worked out once so that the animation and the emotion agree; an unset socket or ice cream
    // counts as not held and leads to crying.
    bool held = _iceCreamSocket && _iceCream && _iceCreamSocket->Holds(*_iceCream);
    if (held)
        _animatorModule->CrossFadeInFixedTime(States::OBSERVE_EAT_ICE_CREAM, 0.2f);
    else
        _animatorModule->CrossFadeInFixedTime(States::LIES_CRIES_0, 1.0f);
    if (_emotionsModule != nullptr)
        _emotionsModule->ChangeEmotion(held ? EmotionType::Happy : EmotionType::Sad, 100.0f, 1.0f, -1.0f);
}

void IdleIceCreamState::OnAttach(Socketable* socketable, bool)
{
    // Null is ruled out first, since an unset _iceCream would otherwise match it. Forced and
    // ordinary attaches are treated alike, with the same one-second blend.
    if (socketable != nullptr && socketable == _iceCream.Get())
        _animatorModule->CrossFadeInFixedTime(States::OBSERVE_EAT_ICE_CREAM, 1.0f);
}

} // namespace Velmora::Zoo::Actors
