#pragma once
// A mailbox that swallows letters dropped near it: a letter entering one of the mailbox's own mail areas is
// taken from the paw, made ungrabbable and slid through the slot to rest inside. Letters entering another
// mailbox's area are that mailbox's. Scene component; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Transform;
}
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class HandsGrabber;

class MailboxLogic final : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    int LettersReceived() const { return _lettersReceived; }

private:
    void ReceiveLetter(DistanceCheckAgent& agent);

    Engine::Ref<Engine::Transform> _startTransform;
    Engine::Ref<Engine::Transform> _endTransform;
    CheckAgentType _letterType;
    AreaZoneType _mailZoneType;
    int _lettersReceived = 0;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    HandsGrabber* _handsGrabber = nullptr;
    AreaEventCallback _inArea;
};
