/*
 * Answers size queries by scanning the components of one object and merging what its layout
 * elements report. The size getters pick a property by axis and hand it to one shared scan, which
 * falls back to 0 when nothing answers. Nothing is cached, so each call walks the components again
 * and sees their current values.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/LayoutElement.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Equal priorities take the larger value: answers of 50 and 80 at priority 1 and 200 at priority 0
// give 80.
template <typename F> float LayoutProperty(RectTransform& rect, F&& property, float fallback)
{
    float result = fallback;
    int bestPriority = -1000000;
    bool found = false;
    for (const auto& component : rect.GetGameObject().Components())
    {
        auto* element = dynamic_cast<ILayoutElement*>(component.get());
        // An element marked for destruction can still be in the component list, so it is passed
        // over here.
        if (element == nullptr || component->IsPendingDestroy())
            continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour != nullptr && !behaviour->IsEnabled())
            continue;
        float value = property(*element);
        // A negative value means no answer. It is dropped before priorities are compared, so it
        // cannot hide the value of a lower-priority element.
        if (value < 0.0f)
            continue;
        int priority = element->LayoutPriority();
        if (!found || priority > bestPriority)
        {
            bestPriority = priority;
            result = value;
            found = true;
        }
        else if (priority == bestPriority && value > result)
            result = value;
    }
    return result;
}
} // namespace

float LayoutUtility::GetMinSize(RectTransform& rect, int axis)
{
    return axis == 0 ? LayoutProperty(
                           rect, [](ILayoutElement& e) { return e.MinWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(RectTransform& rect, int axis)
{
    float preferred = axis == 0 ? LayoutProperty(
                                      rect, [](ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f)
                                : LayoutProperty(
                                      rect, [](ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
    // A minimum of 100 with a preferred size of 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(RectTransform& rect, int axis)
{
    return axis == 0 ? LayoutProperty(
                           rect, [](ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(RectTransform& rect)
{
    for (LayoutElement* element : rect.GetGameObject().GetComponents<LayoutElement>())
        if (element->IsEnabled() && element->GetIgnoreLayout())
            return true;
    return false;
}

} // namespace Engine
