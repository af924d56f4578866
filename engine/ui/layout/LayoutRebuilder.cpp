/*
 * Runs the layout pass over a tree of rectangles. It flattens the tree with parents before
 * children, then handles width completely before height. For each axis, elements are measured from
 * the leaves up, and controllers then set sizes from the root down. Measuring has to come first
 * because controllers work from the measured values.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentCast.h"
#include "engine/ui/layout/ILayoutController.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <vector>

namespace Engine
{

namespace
{
struct Node
{
    GameObject* Object;
    int Depth;
};

// Only a Behaviour can be switched off; other components count until they are pending destruction.
bool Usable(Component& component)
{
    if (component.IsPendingDestroy())
        return false;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    return behaviour == nullptr || behaviour->IsEnabled();
}

void CollectNodes(GameObject& object, int depth, std::vector<Node>& nodes)
{
    nodes.push_back({&object, depth});
    Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
    {
        GameObject& child = transform.GetChild(i)->GetGameObject();
        // Skipping a child skips its whole subtree, so rectangles below an inactive object or one
        // without a RectTransform are not reached from this root.
        if (child.ActiveSelf() && FirstComponentAs<RectTransform>(child) != nullptr)
            CollectNodes(child, depth + 1, nodes);
    }
}

template <typename F> void ForEachElement(GameObject& object, F&& f)
{
    for (const auto& component : object.Components())
        if (auto* element = ComponentAs<ILayoutElement>(*component); element != nullptr && Usable(*component))
            f(*element);
}

void ForEachController(GameObject& object, bool horizontal)
{
    // The list is complete before any controller runs, so one that adds a component to this object
    // does not disturb the walk over Components().
    std::vector<ILayoutController*> controllers;
    for (const auto& component : object.Components())
        if (auto* controller = ComponentAs<ILayoutController>(*component); controller != nullptr && Usable(*component))
            controllers.push_back(controller);
    // Self-sizing first: a group then places children in the size its fitter chose.
    for (int pass = 0; pass < 2; ++pass)
        for (ILayoutController* controller : controllers)
            if (controller->ControlsOwnSize() == (pass == 0))
            {
                if (horizontal)
                    controller->SetLayoutHorizontal();
                else
                    controller->SetLayoutVertical();
            }
}
} // namespace

void LayoutRebuilder::RebuildTree(RectTransform& root)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    GameObject& rootObject = root.GetGameObject();
    // Checked through the whole hierarchy once; below the root, ActiveSelf is then enough.
    if (!rootObject.ActiveInHierarchy())
        return;
    static thread_local std::vector<Node> nodes;
    nodes.clear();
    CollectNodes(rootObject, 0, nodes);
    bool anyController = false;
    for (const Node& node : nodes)
        for (const auto& component : node.Object->Components())
            anyController = anyController || IsComponentOfClass<ILayoutController>(*component);
    // Without a controller nothing would use the measurements, so the pass is skipped. Disabled
    // controllers still count here and are filtered out later by Usable.
    if (!anyController)
        return;
    // Copy: controllers may activate or create objects while the pass runs.
    std::vector<Node> order = nodes;
    // Width must be finished first, so that an element measuring its height can use the width it
    // was just given.
    for (int axis = 0; axis < 2; ++axis)
    {
        // Reverse order reaches children before their parent, so a group adds up nested groups
        // that already have their totals for this axis.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            ForEachElement(*it->Object,
                           [&](ILayoutElement& e)
                           {
                               if (axis == 0)
                                   e.CalculateLayoutInputHorizontal();
                               else
                                   e.CalculateLayoutInputVertical();
                           });
        // Forward order gives a parent's children their size before those children place their
        // own.
        for (const Node& node : order)
            ForEachController(*node.Object, axis == 0);
    }
}

} // namespace Engine
