/*
 * Only registers the component, so that scene data can place it.
 */
#include "GameSystems/AudioManager/ActorHitSender.h"

BIRDTOWN_REGISTER_COMPONENT(ActorHitSender)
