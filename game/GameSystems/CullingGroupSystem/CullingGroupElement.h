#pragma once
// A scene object that wants to know whether the main camera sees it and in which distance band it is,
// without per-object work: it registers a bounding sphere of `radius` with the scene's CullingGroupSystem
// while enabled, and the system applies the engine's reports to it. A component; injected before it is
// first enabled; main thread only (reports arrive in the culling stage of the frame).

#include "GeneralTools/StaticList/StaticListElement.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/CullingGroup.h"

class CullingGroupSystem;

class CullingGroupElement final : public Engine::Behaviour, public StaticListElement
{
public:
    // Raised for every report about this element, before its own state changes: subscribers still read
    // the previous state and find the new one in the argument.
    Engine::Event<const Engine::CullingGroupEvent&> OnCullingStateChanged;

    void Construct(CullingGroupSystem* cullingGroupSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies a report: raises the event, then stores visibility, its changes and the band.
    void OnStateChange(const Engine::CullingGroupEvent& event);

    bool IsVisible() const { return _isVisible; }
    bool HasBecomeVisible() const { return _hasBecomeVisible; }
    bool HasBecomeInvisible() const { return _hasBecomeInvisible; }
    int LODDistance() const { return _lodDistance; }
    float Radius() const { return radius; }
    void SetRadius(float metres) { radius = metres; }

private:
    bool _isVisible = false;
    bool _hasBecomeVisible = false;
    bool _hasBecomeInvisible = false;
    int _lodDistance = 0;
    float radius = 0.0f; // metres
    // Editor drawing of the sphere; kept for the scene data.
    bool _debug = false;
    Engine::Ref<CullingGroupSystem> _cullingGroupSystem;
};
