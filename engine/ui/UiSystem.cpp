/*
 * Keeps the registered canvases and, once a frame, lays out the root ones and remembers which draw
 * lists came of it. RootCanvases filters and sorts the registrations afresh on each call;
 * ForceUpdateCanvases and DrawLists both start from it. An update must have run before DrawLists
 * returns anything, as it hands out only lists the last update recorded. Fonts and sprites are
 * cached by asset path and shared with the callers.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"

#include <algorithm>

namespace Engine
{

// The event system gets *this before the members declared after _events exist, so its constructor
// may only store the reference, as it does now.
UiSystem::UiSystem(Runtime& runtime) : _runtime(runtime), _events(std::make_unique<EventSystem>(runtime, *this))
{
    // Culling stage: after every gameplay change of the frame, before the renderer draws.
    _updateStep = runtime.Loop().AddStep(
        FrameStage::Culling, 100, [this] { ForceUpdateCanvases(); }, "Ui.UpdateCanvases");
}

UiSystem::~UiSystem()
{
    // The step's lambda captures this, so it has to leave the loop before the members go.
    _runtime.Loop().RemoveStep(_updateStep);
}

UiSystem& UiSystem::Ensure(Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<UiSystem>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<UiSystem>(runtime));
}

void UiSystem::SetScreenSize(const Vector2& pixels)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // One bad side rejects the whole size: 1920 x 0 leaves the previous width and height in place.
    if (pixels.x < 1.0f || pixels.y < 1.0f)
    {
        Log::Warning("[UiSystem] Ignoring a screen size of {} x {}", pixels.x, pixels.y);
        return;
    }
    _screenSize = pixels;
}

void UiSystem::RegisterCanvas(Canvas& canvas)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // A second registration changes nothing, so the canvas keeps its first order number.
    for (const Registered& r : _canvases)
        if (r.Target.Get() == &canvas)
            return;
    // The number is never reused: a canvas that unregisters and registers again moves behind
    // others of equal sorting order.
    _canvases.push_back({Ref<Canvas>(canvas), _nextOrder++});
}

void UiSystem::UnregisterCanvas(Canvas& canvas)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Entries whose Ref has become null are swept out on the same pass.
    std::erase_if(_canvases, [&](const Registered& r) { return r.Target.Get() == &canvas || !r.Target; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const
{
    std::vector<Canvas*> result;
    RootCanvases(result);
    return result;
}

void UiSystem::RootCanvases(std::vector<Canvas*>& out) const
{
    // Holds pointers into _canvases, good only until that vector changes; each call therefore
    // clears and refills it.
    std::vector<std::pair<const Registered*, Canvas*>>& live = _live;
    live.clear();
    for (const Registered& r : _canvases)
        if (Canvas* canvas = r.Target.Get();
            canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            live.emplace_back(&r, canvas);
    // Enabling orders are unique, so this order is total and needs no stable sort (which allocates).
    std::sort(live.begin(), live.end(),
              [](const auto& a, const auto& b)
              {
                  // Sorting orders 5, 0, 0 registered as numbers 0, 1, 2 come out as numbers 1, 2,
                  // 0.
                  if (a.second->GetSortingOrder() != b.second->GetSortingOrder())
                      return a.second->GetSortingOrder() < b.second->GetSortingOrder();
                  return a.first->Order < b.first->Order;
              });
    out.clear();
    for (const auto& [registered, canvas] : live)
        out.push_back(canvas);
}

void UiSystem::ForceUpdateCanvases()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Raised before the roots are collected, so a canvas enabled by a handler is still part of
    // this update.
    WillRenderCanvases.Invoke();
    _lastLists.clear();
    // Taking the vector out of the member means a nested call finds _roots empty and cannot clear
    // the list being walked here.
    std::vector<Canvas*> roots = std::move(_roots);
    RootCanvases(roots);
    for (Canvas* canvas : roots)
    {
        canvas->UpdateCanvas(_screenSize);
        _lastLists.push_back(&canvas->DrawList());
    }
    _roots = std::move(roots);
}

std::vector<const UiDrawList*> UiSystem::DrawLists() const
{
    std::vector<const UiDrawList*> result;
    DrawLists(result);
    return result;
}

void UiSystem::DrawLists(std::vector<const UiDrawList*>& out) const
{
    // Lists of canvases that went away since the update are left out.
    out.clear();
    // The order comes from the sorting orders as they are now. _lastLists serves only for
    // comparing addresses and is not dereferenced, and a canvas enabled since the update is
    // skipped too.
    std::vector<Canvas*> roots = std::move(_roots);
    RootCanvases(roots);
    for (Canvas* canvas : roots)
        if (std::find(_lastLists.begin(), _lastLists.end(), &canvas->DrawList()) != _lastLists.end())
            out.push_back(&canvas->DrawList());
    _roots = std::move(roots);
}

std::shared_ptr<Font> UiSystem::LoadFont(std::string_view assetPath)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto it = _fonts.find(assetPath); it != _fonts.end())
        return it->second;
    std::string error;
    std::shared_ptr<Font> font;
    try
    {
        font = Font::FromJson(_runtime.Assets().LoadJson(assetPath), error);
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    // Both a thrown exception and a null result end here. Failures are not cached, so the next
    // request for the same path tries, and logs, again.
    if (!font)
    {
        Log::Error("[UiSystem] Font '{}' cannot be loaded: {}", assetPath, error);
        return nullptr;
    }
    _fonts.emplace(std::string(assetPath), font);
    return font;
}

std::shared_ptr<Font> UiSystem::DefaultFont()
{
    return LoadFont(DefaultFontPath);
}

std::shared_ptr<Sprite> UiSystem::LoadSprite(std::string_view assetPath)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto it = _sprites.find(assetPath); it != _sprites.end())
        return it->second;
    std::string error;
    std::shared_ptr<Sprite> sprite;
    try
    {
        sprite = Sprite::FromJson(_runtime.Assets().LoadJson(assetPath), _runtime.Assets(), error);
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    if (!sprite)
    {
        Log::Error("[UiSystem] Sprite '{}' cannot be loaded: {}", assetPath, error);
        return nullptr;
    }
    sprite->Name = std::string(assetPath);
    _sprites.emplace(std::string(assetPath), sprite);
    return sprite;
}

} // namespace Engine
