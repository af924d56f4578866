#pragma once
// The hint paw of the tutorial: it runs along its spline, taking each pose its spline animator publishes, and fades in
// over the first share of the path and out over the last. Scene component; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

class PersistentUpdateService;
class SplineAnimateModified;

namespace Engine
{
class Material;
class Renderer;
} // namespace Engine

class TutorialPaw final : public Engine::Behaviour
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    // One frame (public so tests step it).
    void Tick(float delta);
    void FadeIn();
    void FadeOut();
    bool IsFadingIn() const { return _isFadingIn; }
    bool IsFadingOut() const { return _isFadingOut; }

private:
    void FadeTo(float alpha, bool& flag);

    bool _debug = false;
    Engine::Ref<SplineAnimateModified> _splineAnimate;
    Engine::Ref<Engine::Renderer> _skinnedMeshRenderer;
    float _startOffset = 0.0f;
    std::shared_ptr<Engine::Material> _material;
    float _lerpT = 0.1f;
    float _fadeDuration = 0.5f;
    bool _isFadingIn = false;
    bool _isFadingOut = false;
    Engine::Tween _fade;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _registered = false;
    Engine::ScopedConnection _poseConnection;
};
