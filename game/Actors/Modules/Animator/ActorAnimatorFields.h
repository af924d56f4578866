/*
 * Compile-time constants in two forms: layers and events stay as text, while states and parameters
 * become integer hashes through one shared helper. Nothing here checks a name against the
 * controller, so a misspelt one still compiles.
 */
#pragma once
// Names of the actor animator's layers, states, parameters and events. States name animations only
// through these: each state value is the hash of the state's name in the humanoid controller, so a
// renamed controller state is a one-line change here.

#include "engine/animation/AnimatorHash.h"

namespace Velmora::Actors::ActorAnimatorFields
{

namespace Layers
{
// The text has to match the layer's name exactly, spaces included: two of these contain a space
// and "UpperBody" does not.
inline constexpr const char* BASE_LAYER = "Base Layer";
inline constexpr const char* UPPER_BODY = "UpperBody";
inline constexpr const char* DAMAGE_LAYER = "Damage Layer";
} // namespace Layers

namespace States
{
// Being constexpr lets it initialize the constants below, which in turn needs StringToHash to stay
// usable in constant expressions.
inline constexpr int Hash(const char* name)
{
    return Engine::AnimatorHash::StringToHash(name);
}
inline constexpr int STRAFE = Hash("Strafe");
inline constexpr int KNOCKOUT = Hash("Knockout");
inline constexpr int STAND_UP_FRONT = Hash("StandUpFront");
inline constexpr int STAND_UP_BACK = Hash("StandUpBack");
inline constexpr int LIVE_SIT_IDLE = Hash("LiveSitIdle");
inline constexpr int TALKING = Hash("Talking");
inline constexpr int PHONE_CALLING = Hash("PhoneCalling");
inline constexpr int OBSERVE_EAT_ICE_CREAM = Hash("ObserveEatIceCream");
inline constexpr int OBSERVE_PHOTO_IDLE = Hash("ObservePhotoIdle");
inline constexpr int OBSERVE_PHOTO_SHOOTING = Hash("ObservePhotoShooting");
// Numbered from 0, unlike the dance, picket and mayor sets, which start at 1. The values are
// hashes, so adding 1 to this one does not give the next variant; list the constants to choose
// among them.
inline constexpr int LIES_CRIES_0 = Hash("LiesCries0");
inline constexpr int LIES_CRIES_1 = Hash("LiesCries1");
inline constexpr int DANCE1 = Hash("Dance1");
inline constexpr int DANCE2 = Hash("Dance2");
inline constexpr int DANCE3 = Hash("Dance3");
inline constexpr int ESCOOTER_IDLE = Hash("EScooterIdle");
inline constexpr int PICKET_IDLE1 = Hash("PicketIdle1");
inline constexpr int PICKET_IDLE2 = Hash("PicketIdle2");
inline constexpr int PICKET_IDLE3 = Hash("PicketIdle3");
inline constexpr int PICKET_IDLE4 = Hash("PicketIdle4");
inline constexpr int MAYOR_IDLE1 = Hash("MayorIdle1");
inline constexpr int MAYOR_IDLE2 = Hash("MayorIdle2");
inline constexpr int MAYOR_SPEAK1 = Hash("MayorSpeak1");
inline constexpr int MAYOR_SPEAK2 = Hash("MayorSpeak2");
inline constexpr int MAYOR_SPEAK3 = Hash("MayorSpeak3");
} // namespace States

namespace Parameters
{
// Parameters use the same hash as states and are plain ints too, so the compiler will not notice a
// state passed where a parameter is expected.
inline constexpr int MOVING = States::Hash("Moving");
inline constexpr int MOVING_TYPE = States::Hash("MovingType");
inline constexpr int TURN_DIRECTION = States::Hash("TurnDirection");
inline constexpr int TURN_TO_IDLE_TRIGGER = States::Hash("TurnToIdleTrigger");
inline constexpr int TURN_TO_MOVE_TRIGGER = States::Hash("TurnToMoveTrigger");
inline constexpr int STRAFE_FORWARD = States::Hash("StrafeForward");
inline constexpr int STRAFE_DIRECTION = States::Hash("StrafeDirection");
inline constexpr int STRAFE_SPEED = States::Hash("StrafeSpeed");
inline constexpr int STRAFE_FRONT_POSE = States::Hash("StrafeFrontPose");
inline constexpr int CYCLE_OFFSET = States::Hash("CycleOffset");
// The constant's name differs from the hashed text, so search for "HitDirection" when looking for
// this parameter by name.
inline constexpr int HIT_IMPACT_DIRECTION = States::Hash("HitDirection");
// Plays the picket poses with the hands swapped.
inline constexpr int MIRROR = States::Hash("Mirror");
} // namespace Parameters

namespace Events
{
// Events are kept as text, not hashes. Compare them by content: == on two const char* values
// compares addresses.
inline constexpr const char* ATTACK = "Attack";
inline constexpr const char* PHOTO = "Photo";
// Spraying and puking each have a start and an end name, whereas the other events are single
// names.
inline constexpr const char* SPRAY_START = "SprayStart";
inline constexpr const char* SPRAY_END = "SprayEnd";
inline constexpr const char* PUKE_START = "PukeStart";
inline constexpr const char* PUKE_END = "PukeEnd";
inline constexpr const char* THROW = "Throw";
inline constexpr const char* GUN_TOGGLE = "GunToggle";
} // namespace Events

} // namespace Velmora::Actors::ActorAnimatorFields
