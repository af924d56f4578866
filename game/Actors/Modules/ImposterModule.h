#pragma once
// Keeps two switches for its actor: the far (imposter) form, while the player is outside the actor's
// imposter area, and the culling of an idling actor the colour-ID culling hides beyond the nearest band.
// Other modules listen to both and simplify themselves; it also switches the IK components by distance
// band and gives the animator its band. Its own far form for drawing: the model's renderers choose
// coarser screen-size levels and small details are not drawn. No per-frame work. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine
{
class Renderer;
}

class DistanceCheckSystem;
class DistanceCheckArea;
class DistanceCheckAgent;
class ColorCullingOcclude;
struct ColorCullingEvent;
class RagdollModule;

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class StateMachineModule;
} // namespace Velmora::Actors

class ImposterModule final : public Velmora::Actors::ActorModuleOf<ImposterModule>
{
public:
    void Construct(Velmora::Actors::AnimatorModule* animatorModule,
                   Velmora::Actors::BodyReferencesModule* bodyReferencesModule,
                   Velmora::Actors::StateMachineModule& stateMachineModule, RagdollModule* ragdollModule,
                   DistanceCheckSystem* distanceCheckSystem);
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    bool IsImposter() const { return _isImposter; }
    bool IsCulled() const { return _isCulled; }
    // The occludee's distance band, capped at 3.
    int LODDistance() const;

    void ActivateImposter();
    void DeactivateImposter(const std::function<void()>& callback = {});
    // Keeps the near form, whatever the player's distance, while a state lets the ragdoll lie loose outside a
    // knock-out (the far form takes the bones' collisions, and a loose body would fall through the ground). On
    // release the form catches up with where the player is.
    void HoldNear(bool hold);
    bool IsHeldNear() const { return _heldNear; }

    Engine::Event<> OnImposterActivated;
    Engine::Event<> OnImposterDeactivated;
    Engine::Event<> OnCullingActivated;
    Engine::Event<> OnCullingDeactivated;

    // Entry points of the distance checks and the culling; public for the callbacks.
    void OnPlayerEnteredArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnPlayerLeftArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnCullingStateChanged(const ColorCullingEvent& e);

private:
    void OnStateChanged(int previousStateId, int currentStateId);
    bool IsKnockedOut() const;
    void Cull();
    void Uncull();
    void ApplyFarForm(bool far);

    bool _isImposter = false;
    Engine::Ref<DistanceCheckArea> _imposterArea;
    CheckAgentType _playerType{1};
    bool _isCulled = false;
    Engine::Ref<ColorCullingOcclude> _cullingGroupElement;
    std::vector<Engine::Ref<Engine::Behaviour>> _culledComponents;
    std::vector<Engine::Ref<Engine::GameObject>> _culledObjects;
    std::vector<Engine::Ref<Engine::Behaviour>> _IKModules;
    int _distanceToDeactivateIKModules = 2;
    // The model whose renderers take the far form, the details it does not draw, and the factor on each
    // renderer's own screen-size scale while far (below 1: coarser levels).
    Engine::Ref<Engine::GameObject> _farFormRoot;
    std::vector<Engine::Ref<Engine::Renderer>> _farHiddenRenderers;
    float _farScreenSizeScale = 1.0f;
    // The model's renderers with their near scale, found on the first switch.
    std::vector<std::pair<Engine::Ref<Engine::Renderer>, float>> _farFormRenderers;
    bool _farFormRenderersFound = false;

    // Whether the player is inside the area now, kept also while the form may not change (knocked out),
    // so that the form catches up once the actor is up again.
    bool _playerInArea = false;
    bool _heldNear = false;
    bool _initialized = false;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachineModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    int _areaInstanceId = 0;
    Engine::ScopedConnection _cullingConnection;
    Engine::ScopedConnection _stateConnection;
    AreaEventCallback _onIn;
    AreaEventCallback _onLeave;
};
