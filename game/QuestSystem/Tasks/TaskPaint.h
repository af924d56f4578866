#pragma once
// Counts paintable props of one kind whose paint coverage reaches its threshold: those the scene lists and every
// active prop of the kind with a progress detector, each once however often it is named. With painter hints the
// markers sit on the painting tools while the paw holds none of them and on the props while it holds one;
// otherwise on the props throughout. Scene component under its quest; main thread only.

#include "GrabSystem/HandType.h"
#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/IQuestPaintDetector.h"

#include <vector>

class GripBase;
class HandsGrabber;
class Pickup;

class TaskPaint final : public QuestTask
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnCompleteHandler(IQuestPaintDetector& detector);
    void OnGrab(GripBase* grip, HandType handType);
    void OnUngrab(GripBase* grip, HandType handType);
    void ShowPaintableHint();
    void ShowPainterHint();
    bool IsShowingPaintableHint() const { return _isShowingPaintableHint; }
    size_t DetectorCount() const { return _detectors.size(); }

private:
    bool IsPainter(const GripBase* grip) const;

    QuestPaintableType _paintableType = QuestPaintableType::Banner;
    // Components implementing IQuestPaintDetector (the detector class sits on a floor above).
    std::vector<Engine::Ref<Engine::Component>> _detectors;
    bool _showPainterHints = false;
    std::vector<Engine::Ref<Pickup>> _painters;
    HandsGrabber* _handsGrabber = nullptr;
    std::vector<HintPoint> _paintableHintPoints;
    std::vector<HintPoint> _painterHintPoints;
    bool _isShowingPaintableHint = false;
    std::vector<Engine::ScopedConnection> _connections;
};
