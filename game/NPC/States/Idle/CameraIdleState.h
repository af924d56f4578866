#pragma once
// The camera idle (id 25): the actor holds its camera ready and shoots photos (with a flash on each
// "Photo" event) while the bird is near; without its camera it cries, with the camera back it shoots again,
// and having it taken makes it fight. Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

#include <string>

namespace Engine
{
class ParticleSystem;
}

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class EmotionsModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class CameraIdleState final : public IdleStateBase
{
public:
    CameraIdleState() : IdleStateBase(ActorStates::IdleCamera) {}
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::EmotionsModule* emotionsModule, Velmora::Actors::HeadIKModule& headIKModule)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _bodyReferences = &bodyReferences;
        _emotionsModule = emotionsModule;
        _headIKModule = &headIKModule;
    }
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;

protected:
    void OnPlayerEnterArea() override;
    void OnPlayerExitArea() override;
    void OnAttach(Socketable* socketable, bool forced) override;
    void OnDetach(Socketable* socketable) override;

private:
    bool IsCameraHeld() const;
    void OnAnimationEventAction(const std::string& eventName);

    Engine::Ref<SocketBase> _cameraSocket;
    Engine::Ref<Socketable> _camera;
    Engine::Ref<Engine::ParticleSystem> _flashlightFX;
    Engine::ScopedConnection _animationEventConnection;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
};

} // namespace Velmora::Zoo::Actors
