#pragma once
// The UI as a runtime facility: screen size, enabled canvases laid out and turned into draw lists
// at the culling stage, the event system, and the fonts and sprites loaded from content. Made on
// first use by UiSystem::Ensure (or added by the app); main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Runtime.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Canvas;
class EventSystem;
class Font;
class Sprite;
class UiDrawList;

class UiSystem final : public IRuntimeSubsystem
{
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    // The runtime's UiSystem, added on first use.
    static UiSystem& Ensure(Runtime& runtime);

    Runtime& GetRuntime() const { return _runtime; }
    EventSystem& Events() { return *_events; }

    // Pixels of the surface the UI covers; the renderer keeps it current. 1280 x 720 until told.
    const Vector2& GetScreenSize() const { return _screenSize; }
    void SetScreenSize(const Vector2& pixels);

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Enabled root canvases, lowest sorting order first (equal orders by enabling order).
    std::vector<Canvas*> RootCanvases() const;
    // The same into `out` (cleared first), reusing its storage.
    void RootCanvases(std::vector<Canvas*>& out) const;

    // Lays out every root canvas and rebuilds its draw list now (also run at the culling stage).
    void ForceUpdateCanvases();
    // Raised at the start of each canvas update, for last-moment changes.
    Event<> WillRenderCanvases;
    // The root canvases' draw lists from the last update, in draw order.
    std::vector<const UiDrawList*> DrawLists() const;
    void DrawLists(std::vector<const UiDrawList*>& out) const;

    // Content fonts ("fonts/DejaVuSans") and sprites ("ui/sprites/Button"), loaded once; null with
    // a logged error when missing or unreadable.
    std::shared_ptr<Font> LoadFont(std::string_view assetPath);
    std::shared_ptr<Sprite> LoadSprite(std::string_view assetPath);
    // The font texts use when they name none.
    std::shared_ptr<Font> DefaultFont();
    static constexpr const char* DefaultFontPath = "fonts/DejaVuSans";

private:
    struct Registered
    {
        Ref<Canvas> Target;
        uint64_t Order = 0;
    };

    Runtime& _runtime;
    std::unique_ptr<EventSystem> _events;
    Vector2 _screenSize{1280.0f, 720.0f};
    std::vector<Registered> _canvases;
    uint64_t _nextOrder = 0;
    std::vector<const UiDrawList*> _lastLists;
    // Scratch of RootCanvases and of the per-frame walks over the root canvases, kept so a frame
    // reuses their storage (a walk that runs inside another takes none and allocates its own).
    mutable std::vector<std::pair<const Registered*, Canvas*>> _live;
    mutable std::vector<Canvas*> _roots;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> _fonts;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
    FrameStepHandle _updateStep;
};

} // namespace Engine
