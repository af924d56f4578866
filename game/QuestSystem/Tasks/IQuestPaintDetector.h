#pragma once
// What the quests need of a paint progress detector (on a floor above the quests): the event raised once when its
// prop's paint coverage reaches the threshold, and the kind of that prop. Main thread only.

#include "engine/core/Event.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

// The kinds of paintable props as the paint task names them; the values are those of the props' own kinds.
enum class QuestPaintableType : int32_t
{
    Banner = 0,
    Graffiti = 1,
};

std::span<const std::pair<QuestPaintableType, const char*>> EnumNames(QuestPaintableType);

class IQuestPaintDetector
{
public:
    virtual ~IQuestPaintDetector() = default;
    virtual Engine::Event<>& PaintCompleteEvent() = 0;
    // The kind of its prop while that prop is active in the scene; nothing otherwise.
    virtual std::optional<QuestPaintableType> ActivePaintableType() const = 0;
};
