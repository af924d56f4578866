/*
 * Registers the marker component that StairsState looks for under the rig.
 */
#include "Player/LocomotionSystem/States/StairsMarker.h"

using Velmora::VR::Locomotion::StairsMarker;
BIRDTOWN_REGISTER_COMPONENT(StairsMarker)
