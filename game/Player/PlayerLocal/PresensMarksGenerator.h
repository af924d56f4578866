#pragma once
// Holds a paw's surface detector and poser and the template of its presence marks; it has no behaviour.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

class PawStatePoser;
class SurfaceDetector;

class PresensMarksGenerator final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<SurfaceDetector> _surfaceDetector;
    Engine::Ref<PawStatePoser> _pawStatePoser;
    std::string _markTemplate; // a template path, or empty
};
