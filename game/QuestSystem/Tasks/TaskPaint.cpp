/*
 * Each prop's PaintCompleteEvent leads to OnCompleteHandler, which removes the prop's marker and
 * advances the count. Init settles the set of props first, because GetHintPoints and ActivateTask
 * both walk _detectors. When painter hints are on, the hands' grab events swap HintPoints between
 * the prop list and the tool list, and _isShowingPaintableHint records which is shown. Without
 * them no grab event is subscribed and the prop markers stay in place.
 */
#include "QuestSystem/Tasks/TaskPaint.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <array>

BIRDTOWN_REGISTER_COMPONENT(TaskPaint)

std::span<const std::pair<QuestPaintableType, const char*>> EnumNames(QuestPaintableType)
{
    static constexpr std::array<std::pair<QuestPaintableType, const char*>, 2> names{{
        {QuestPaintableType::Banner, "Banner"},
        {QuestPaintableType::Graffiti, "Graffiti"},
    }};
    return names;
}

void TaskPaint::Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber)
{
    QuestTask::Construct(distanceCheckSystem);
    _handsGrabber = handsGrabber;
}

void TaskPaint::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_paintableType", _paintableType);
    archive.Field("_detectors", _detectors);
    archive.Field("_showPainterHints", _showPainterHints);
    archive.Field("_painters", _painters);
}

void TaskPaint::OnDestroy()
{
    _connections.clear();
}

void TaskPaint::Init()
{
    // The lambda reads _detectors as it grows, so the same test catches repeats within the scene's
    // list and props that the search below finds again.
    auto held = [this](const Engine::Component* c)
    {
        return std::any_of(_detectors.begin(), _detectors.end(),
                           [c](const Engine::Ref<Engine::Component>& d) { return d.Get() == c; });
    };
    // A prop named twice would get two markers and count twice; each is held once.
    std::vector<Engine::Ref<Engine::Component>> listed = std::move(_detectors);
    // A moved-from vector has no guaranteed content, so it is emptied before being refilled.
    _detectors.clear();
    // The cast also drops empty entries and components that are no detectors. GetHintPoints relies
    // on this, as it uses every entry without a null test.
    for (const Engine::Ref<Engine::Component>& detector : listed)
        if (dynamic_cast<IQuestPaintDetector*>(detector.Get()) != nullptr && !held(detector.Get()))
            _detectors.push_back(detector);
    // If the scene lists A, A and an empty slot, and the search finds A and B of the right kind,
    // the result is A, B. Only found props are checked for their kind; listed ones are taken
    // whatever theirs is.
    for (IQuestPaintDetector* detector : GetScene().FindObjectsOfType<IQuestPaintDetector>(true))
    {
        auto* component = dynamic_cast<Engine::Component*>(detector);
        if (component != nullptr && detector->ActivePaintableType() == _paintableType && !held(component))
            _detectors.emplace_back(component);
    }
    QuestTask::Init();
}

void TaskPaint::GetHintPoints()
{
    for (const Engine::Ref<Engine::Component>& detector : _detectors)
        _paintableHintPoints.emplace_back(&detector->GetTransform(), HintType::Grab, 0.0f, Engine::AssetPath{});
    HintPoints = _paintableHintPoints;
    if (_showPainterHints)
    {
        for (const Engine::Ref<Pickup>& painter : _painters)
            if (painter)
                _painterHintPoints.emplace_back(&painter->GetTransform(), HintType::Grab, 0.0f, Engine::AssetPath{});
        // The tool markers replace the prop markers as the starting view, while
        // _paintableHintPoints stays filled for the first grab.
        HintPoints = _painterHintPoints;
    }
}

void TaskPaint::ActivateTask()
{
    _connections.clear();
    for (const Engine::Ref<Engine::Component>& component : _detectors)
        if (auto* detector = dynamic_cast<IQuestPaintDetector*>(component.Get()))
            _connections.emplace_back(
                detector->PaintCompleteEvent().Subscribe([this, detector] { OnCompleteHandler(*detector); }));
    // These events come from the hands and not from a tool, so OnGrab and OnUngrab have to filter
    // them through IsPainter.
    if (_showPainterHints && _handsGrabber != nullptr)
    {
        _connections.emplace_back(
            _handsGrabber->OnEndGrab.Subscribe([this](GripBase* grip, HandType hand) { OnGrab(grip, hand); }));
        _connections.emplace_back(
            _handsGrabber->OnEndUngrab.Subscribe([this](GripBase* grip, HandType hand) { OnUngrab(grip, hand); }));
    }
}

void TaskPaint::DeactivateTask()
{
    _connections.clear();
}

bool TaskPaint::IsPainter(const GripBase* grip) const
{
    const Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    // The null test matters because _painters can contain empty references, and a grip without a
    // pickup would otherwise compare equal to one.
    return pickup != nullptr && std::any_of(_painters.begin(), _painters.end(),
                                            [pickup](const Engine::Ref<Pickup>& p) { return p.Get() == pickup; });
}

void TaskPaint::OnGrab(GripBase* grip, HandType /*handType*/)
{
    // Taking a second tool while the props are already marked changes nothing.
    if (IsPainter(grip) && !_isShowingPaintableHint)
        ShowPaintableHint();
}

void TaskPaint::OnUngrab(GripBase* grip, HandType /*handType*/)
{
    if (IsPainter(grip) && _isShowingPaintableHint)
        ShowPainterHint();
}

void TaskPaint::ShowPaintableHint()
{
    HintPoints = _paintableHintPoints;
    _isShowingPaintableHint = true;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskPaint::ShowPainterHint()
{
    HintPoints = _painterHintPoints;
    _isShowingPaintableHint = false;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskPaint::OnCompleteHandler(IQuestPaintDetector& detector)
{
    if (auto* component = dynamic_cast<Engine::Component*>(&detector))
    {
        // The shown list loses the marker at once; the props' own list keeps the state for the next switch.
        TaskHintLists::RemoveFirst(HintPoints, &component->GetTransform());
        // If the tools are on show, the removal above finds nothing, yet this one still keeps the
        // finished prop out of the next ShowPaintableHint.
        TaskHintLists::RemoveFirst(_paintableHintPoints, &component->GetTransform());
    }
    // A completion beyond SubTaskCount no longer raises the count.
    if (SubTaskCompletedCount < SubTaskCount)
        ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
