#pragma once
// Marks the viewpoint of the side camera: its transform gives the position, forward and up axes of the view,
// and a camera on it or a child, which never renders, gives the culling. Found by SideCameraRenderFeature; main
// thread only.

#include "engine/core/Behaviour.h"

class SideCameraPoint final : public Engine::Behaviour
{
};
