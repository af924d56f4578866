/*
 * Picks the icon for an action and places the button on screen over a world point. Placement
 * reduces the button to its centre point: the area is shrunk by half the button, and the active
 * controls are grown by half the button plus the clearance. A static search then finds the nearest
 * allowed centre, which is shifted back to the pivot before it is written to the transform.
 * Showing and hiding go to the custom button and do not touch the position.
 */
#include "UI/HUD/InfoButton.h"

#include "UI/Component/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Image.h"

#include <algorithm>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(InfoButton)

void InfoButton::ActionSprite::Serialize(Engine::Archive& archive)
{
    archive.Field("Sprite", Sprite);
    archive.Field("ActionType", ActionType);
}

void InfoButton::Awake()
{
    if (CustomButton* button = _customButton.Get())
        button->GetGameObject().SetActive(false);
}

void InfoButton::SetSprite(ActionType actionType)
{
    Engine::Image* icon = _icon.Get();
    if (icon == nullptr)
        return;
    // The first matching entry decides. If its sprite path is empty the current icon stays, and
    // later entries for the same action are not looked at.
    for (const ActionSprite& entry : _actionSprites)
        if (entry.ActionType == actionType)
        {
            if (!entry.Sprite.Empty())
                icon->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(entry.Sprite.Path));
            return;
        }
}

void InfoButton::Show(ActionType actionType)
{
    SetSprite(actionType);
    if (CustomButton* button = _customButton.Get())
        button->Show();
}

void InfoButton::Hide()
{
    if (CustomButton* button = _customButton.Get())
        button->Hide();
}

void InfoButton::UpdatePosition(const Engine::Vector3& worldPos)
{
    Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
    if (camera == nullptr)
        return;
    const Engine::Vector3 over = camera->WorldToScreenPoint(worldPos);
    const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::RectTransform* area = _keepInside.Get();
    if (area == nullptr && rect != nullptr)
        area = rect->GetParentRect();
    if (rect == nullptr || area == nullptr)
    {
        // With no rectangle of its own or no area there is nothing to fit, so the button goes
        // straight to the projected point.
        GetTransform().SetPosition(over);
        return;
    }
    // The button's own scale pops in and out; its place is worked out at the size it settles at, in screen
    // pixels, as the canvas scales its parent.
    const Engine::Transform* parent = GetTransform().GetParent();
    const float scale = parent != nullptr ? parent->GetLossyScale().x : 1.0f;
    const Engine::Rect local = rect->GetRect();
    // A 100 by 60 rectangle under a parent scale of 2 has a half size of 100 by 60 pixels; a
    // clearance of 8 then makes the reach 116 by 76.
    const Engine::Vector2 half = local.Size() * (0.5f * scale);
    // The search works on the centre but SetPosition moves the pivot, so this offset is added
    // before the search and taken off after it.
    const Engine::Vector2 pivotToCentre = local.Center() * scale;
    const Engine::Vector2 reach = half + Engine::Vector2(_clearance * scale);

    // Where the centre may go: inside the area by half the button, and that far plus the clearance off each
    // control.
    const Engine::Rect bounds = Engine::CanvasTree::ScreenBounds(*area, nullptr);
    // If the area is narrower than the button, the maximum falls below the minimum; the search
    // checks for that negative size before it clamps.
    const Engine::Rect allowed = Engine::Rect::MinMaxRect(bounds.XMin() + half.x, bounds.YMin() + half.y,
                                                          bounds.XMax() - half.x, bounds.YMax() - half.y);
    // Clearing a vector keeps its capacity, so refilling it every frame seldom allocates.
    _blocked.clear();
    // The button's own rectangle is skipped if it is in the list, or it would be pushed away from
    // the place it already holds.
    for (const Engine::Ref<Engine::RectTransform>& control : _keepClearOf)
        if (const Engine::RectTransform* other = control.Get();
            other != nullptr && other != rect && other->GetGameObject().ActiveInHierarchy())
        {
            const Engine::Rect r = Engine::CanvasTree::ScreenBounds(*other, nullptr);
            _blocked.push_back(Engine::Rect::MinMaxRect(r.XMin() - reach.x, r.YMin() - reach.y, r.XMax() + reach.x,
                                                        r.YMax() + reach.y));
        }
    const Engine::Vector2 centre = NearestFreePoint(Engine::Vector2(over.x, over.y) + pivotToCentre, allowed, _blocked);
    GetTransform().SetPosition(Engine::Vector3(centre - pivotToCentre, over.z));
}

Engine::Vector2 InfoButton::NearestFreePoint(Engine::Vector2 wanted, const Engine::Rect& allowed,
                                             std::span<const Engine::Rect> blocked)
{
    // std::clamp is undefined when its low bound exceeds its high one, hence the size tests.
    auto clampInto = [&](Engine::Vector2 p)
    {
        // An area narrower than the button keeps it centred there.
        const float x = allowed.width >= 0.0f ? std::clamp(p.x, allowed.XMin(), allowed.XMax()) : allowed.Center().x;
        const float y = allowed.height >= 0.0f ? std::clamp(p.y, allowed.YMin(), allowed.YMax()) : allowed.Center().y;
        return Engine::Vector2(x, y);
    };
    // The comparisons are strict so that edges count as free. The candidates tried below lie on
    // those very edges and would be rejected otherwise.
    auto free = [&](Engine::Vector2 p)
    {
        return std::none_of(blocked.begin(), blocked.end(),
                            [&](const Engine::Rect& r)
                            { return p.x > r.XMin() && p.x < r.XMax() && p.y > r.YMin() && p.y < r.YMax(); });
    };
    const Engine::Vector2 start = clampInto(wanted);
    // With nothing in the way, clamping alone is the answer and the search is skipped.
    if (free(start))
        return start;
    // The nearest free point lies on an edge or a corner of the blocked rectangles or of the area: try every
    // crossing of those lines with each other and with the wanted point's own lines.
    std::vector<float> xs{wanted.x, allowed.XMin(), allowed.XMax()};
    std::vector<float> ys{wanted.y, allowed.YMin(), allowed.YMax()};
    for (const Engine::Rect& r : blocked)
    {
        xs.insert(xs.end(), {r.XMin(), r.XMax()});
        ys.insert(ys.end(), {r.YMin(), r.YMax()});
    }
    Engine::Vector2 best = start;
    float bestDistance = std::numeric_limits<float>::max();
    // With one blocked rectangle there are 5 values per axis, so 25 candidates. For a wanted point
    // (50, 50) in an area from 0 to 100 and a block spanning 40 to 70 in x and 30 to 80 in y, (40,
    // 50) wins with a squared distance of 100; leaving by the right or the bottom edge costs 400.
    for (float x : xs)
        for (float y : ys)
        {
            const Engine::Vector2 p = clampInto({x, y});
            // Measured from the unclamped point, so a target outside the area still draws the
            // button to its own side.
            const float distance = Engine::SqrMagnitude(p - wanted);
            // The cheap distance test comes first, and on a tie the earlier candidate is kept.
            if (distance < bestDistance && free(p))
            {
                best = p;
                bestDistance = distance;
            }
        }
    return best;
}

void InfoButton::Serialize(Engine::Archive& archive)
{
    archive.Field("customButton", _customButton);
    archive.Field("icon", _icon);
    archive.Field("actionSprites", _actionSprites);
    archive.Field("keepInside", _keepInside);
    archive.Field("keepClearOf", _keepClearOf);
    archive.Field("clearance", _clearance);
}
