/*
 * Builds a nine-sliced mesh cropped to the fill amount and tests pointer hits against the sprite's
 * alpha. OnPopulateMesh lays out up to nine cells, turns the overall fill into a fill per cell and
 * hands the cells to AddFilledQuad, which crops position and UV together. IsRaycastLocationValid
 * goes the other way, from a screen point back through the slices to a texture coordinate. Both
 * take their border sizes from AdjustedBorders, so a change there affects the picture and the hit
 * test alike.
 */
#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiTexture.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(SlicedFilledImage)

void SlicedFilledImage::SetFillDirection(FillDirection direction)
{
    if (direction == _fillDirection)
        return;
    _fillDirection = direction;
    // The direction is baked into the vertices, so a change shows only once the mesh is rebuilt.
    SetVerticesDirty();
}

void SlicedFilledImage::Serialize(Engine::Archive& archive)
{
    Image::Serialize(archive);
    archive.Field("fillDirection", _fillDirection);
}

// Fits the borders (x left, y bottom, z right, w top) to the rectangle, one axis at a time. Both
// callers pass the image's own rectangle, so for them the first scaling is by 1 and the second one
// does the work.
Engine::Vector4 SlicedFilledImage::AdjustedBorders(Engine::Vector4 border, const Engine::Rect& rect) const
{
    const Engine::Rect own = const_cast<SlicedFilledImage*>(this)->GetRectTransform().GetRect();
    for (int axis = 0; axis < 2; ++axis)
    {
        float& start = axis == 0 ? border.x : border.y;
        float& end = axis == 0 ? border.z : border.w;
        const float size = axis == 0 ? rect.width : rect.height;
        const float ownSize = axis == 0 ? own.width : own.height;
        if (ownSize != 0.0f)
        {
            start *= size / ownSize;
            end *= size / ownSize;
        }
        // Borders that together exceed the rectangle shrink in proportion, so that they meet and
        // do not overlap: 30 and 10 on a width of 20 become 15 and 5.
        const float sum = start + end;
        if (sum != 0.0f && sum > size)
        {
            start *= size / sum;
            end *= size / sum;
        }
    }
    return border;
}

// Adds one quad from lower-left corner a to upper-right corner b, cut to `fill` of its length.
// `fill` is the quad's own share, not the image's; 1 or more leaves it whole.
void SlicedFilledImage::AddFilledQuad(Engine::UiMesh& mesh, Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 uvA,
                                      Engine::Vector2 uvB, float fill) const
{
    if (GetFillAmount() < 0.001f)
        return;
    if (fill < 1.0f)
        switch (_fillDirection)
        {
        // Position and UV are cut by the same fraction, so the texture is cropped and not
        // squeezed: x 10..30 with U 0..0.4 at fill 0.25 ends at x 15 and U 0.1.
        case FillDirection::Right:
            b.x = a.x + (b.x - a.x) * fill;
            uvB.x = uvA.x + (uvB.x - uvA.x) * fill;
            break;
        // Left and Down hold corner b and move corner a: x 10..30 at fill 0.25 starts at 25.
        case FillDirection::Left:
            a.x = b.x - (b.x - a.x) * fill;
            uvA.x = uvB.x - (uvB.x - uvA.x) * fill;
            break;
        case FillDirection::Up:
            b.y = a.y + (b.y - a.y) * fill;
            uvB.y = uvA.y + (uvB.y - uvA.y) * fill;
            break;
        case FillDirection::Down:
            a.y = b.y - (b.y - a.y) * fill;
            uvA.y = uvB.y - (uvB.y - uvA.y) * fill;
            break;
        }
    mesh.AddQuad(a, b, uvA, uvB, Engine::Color32::From(GetColor()));
}

void SlicedFilledImage::OnPopulateMesh(Engine::UiMesh& mesh)
{
    const std::shared_ptr<Engine::Sprite>& sprite = GetSprite();
    const Engine::Rect r = GetRectTransform().GetRect();
    if (!sprite)
    {
        Image::OnPopulateMesh(mesh);
        return;
    }
    const float fillAmount = GetFillAmount();
    if (fillAmount < 0.001f)
        return;
    const Engine::Vector4 outer = sprite->OuterUV();
    const Engine::Vector4 pad = sprite->Padding();
    if (!sprite->HasBorder())
    {
        // A borderless sprite is a single quad. Its padding becomes a fraction of the rectangle: 4
        // of 64 pixels on a width of 128 insets that side by 8.
        const float w = std::nearbyint(sprite->GetRect().width);
        const float h = std::nearbyint(sprite->GetRect().height);
        if (w <= 0.0f || h <= 0.0f)
            return;
        AddFilledQuad(mesh, {r.x + r.width * pad.x / w, r.y + r.height * pad.y / h},
                      {r.x + r.width * (w - pad.z) / w, r.y + r.height * (h - pad.w) / h}, {outer.x, outer.y},
                      {outer.z, outer.w}, fillAmount);
        return;
    }
    const Engine::Vector4 inner = sprite->InnerUV();
    const float ppu = PixelsPerUnit();
    const Engine::Vector4 a = AdjustedBorders(sprite->Border() / ppu, r);
    // These are grid lines rather than four free corners: v[i].x is a vertical line and v[i].y a
    // horizontal one, running from padding edge over the two borders to the opposite padding edge.
    // uv shares the indices, so cell (x, y) spans x to x + 1 and y to y + 1 in both.
    const Engine::Vector2 v[4] = {Engine::Vector2(pad.x / ppu, pad.y / ppu) + Engine::Vector2(r.x, r.y),
                                  Engine::Vector2(a.x, a.y) + Engine::Vector2(r.x, r.y),
                                  Engine::Vector2(r.width - a.z, r.height - a.w) + Engine::Vector2(r.x, r.y),
                                  Engine::Vector2(r.width - pad.z / ppu, r.height - pad.w / ppu) +
                                      Engine::Vector2(r.x, r.y)};
    const Engine::Vector2 uv[4] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
    const bool horizontal = _fillDirection == FillDirection::Right || _fillDirection == FillDirection::Left;
    // The fill runs between the padded edges, so padding takes no share of it. A length of zero or
    // less uses a factor of 1 to avoid the division.
    const float start = horizontal ? v[0].x : v[0].y;
    const float end = horizontal ? v[3].x : v[3].y;
    const float inv = end - start > 0.0f ? 1.0f / (end - start) : 1.0f;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            if (!GetFillCenter() && x == 1 && y == 1)
                continue;
            // Where the cell begins and ends along the fill, with 0 at the edge the fill starts
            // from.
            float s0 = 0.0f;
            float s1 = 0.0f;
            switch (_fillDirection)
            {
            case FillDirection::Right:
                s0 = (v[x].x - start) * inv;
                s1 = (v[x + 1].x - start) * inv;
                break;
            // Counted from the opposite edge, so the two ends swap: the cell at 0.8..1 of the
            // width gets 0..0.2.
            case FillDirection::Left:
                s0 = 1.0f - (v[x + 1].x - start) * inv;
                s1 = 1.0f - (v[x].x - start) * inv;
                break;
            case FillDirection::Up:
                s0 = (v[y].y - start) * inv;
                s1 = (v[y + 1].y - start) * inv;
                break;
            case FillDirection::Down:
                s0 = 1.0f - (v[y + 1].y - start) * inv;
                s1 = 1.0f - (v[y].y - start) * inv;
                break;
            }
            if (s0 >= fillAmount)
                continue;
            // Turns the image's fill into the cell's. With cells at 0..0.2, 0.2..0.8 and 0.8..1
            // and a fill of 0.5, the first gets 2.5 and is drawn whole, the middle gets 0.5, and
            // the last was skipped above. A cell with no length along the fill counts as full.
            const float cellFill = s1 - s0 > 0.0f ? (fillAmount - s0) / (s1 - s0) : 1.0f;
            AddFilledQuad(mesh, {v[x].x, v[y].y}, {v[x + 1].x, v[y + 1].y}, {uv[x].x, uv[y].y},
                          {uv[x + 1].x, uv[y + 1].y}, cellFill);
        }
}

bool SlicedFilledImage::IsRaycastLocationValid(const Engine::Vector2& screenPoint,
                                               const Engine::IUiEventCamera* camera) const
{
    const float threshold = GetAlphaHitTestMinimumThreshold();
    // A threshold of 0 or less accepts the point without looking at fill or alpha.
    if (threshold <= 0.0f)
        return true;
    if (threshold > 1.0f)
        return false;
    auto* self = const_cast<SlicedFilledImage*>(this);
    const std::shared_ptr<Engine::Sprite> sprite = self->GetSprite();
    if (!sprite)
        return true;
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(GetRectTransform(), screenPoint, camera,
                                                                          local))
        return false;
    const Engine::Rect r = self->GetRectTransform().GetRect();
    // From the rectangle's lower-left corner.
    Engine::Vector2 p = local - r.Min();
    const Engine::Rect& spriteRect = sprite->GetRect();
    const Engine::Vector4 b = sprite->Border();
    const Engine::Vector4 a = AdjustedBorders(b / self->PixelsPerUnit(), r);
    // Undoes the slicing on both axes; c refers into p, so p is rewritten in place. Up to the
    // start border the value stays as it is.
    for (int axis = 0; axis < 2; ++axis)
    {
        const float size = axis == 0 ? r.width : r.height;
        const float spriteSize = axis == 0 ? spriteRect.width : spriteRect.height;
        const float aStart = axis == 0 ? a.x : a.y;
        const float aEnd = axis == 0 ? a.z : a.w;
        const float bStart = axis == 0 ? b.x : b.y;
        const float bEnd = axis == 0 ? b.z : b.w;
        float& c = p[axis];
        if (c <= aStart)
            continue;
        // In the end border the distance to the end is kept: 195 of 200 on a 64-pixel sprite
        // becomes 59, still 5 from the end.
        if (c >= size - aEnd)
            c -= size - spriteSize;
        else
        {
            // The stretched middle maps linearly: with borders of 10 throughout, 100 of 200 gives
            // t = 0.5 and lands on 10 + 0.5 * 44 = 32.
            const float span = size - aEnd - aStart;
            const float t = span != 0.0f ? Engine::Mathf::Clamp01((c - aStart) / span) : 0.0f;
            c = bStart + t * (spriteSize - bStart - bEnd);
        }
    }
    const std::shared_ptr<Engine::UiTexture>& texture = sprite->Texture();
    // With no texture to sample, the point counts as a hit after the error is logged, so the image
    // still takes input.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
    {
        Engine::Log::Error(
            "[SlicedFilledImage] Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite "
            "texture cannot be read. {} Also make sure to disable sprite packing for this sprite.",
            texture ? "The texture is empty." : "The sprite has no texture.");
        return true;
    }
    const Engine::Rect& textureRect = sprite->TextureRect();
    const float nx = textureRect.width > 0.0f ? Engine::Mathf::Clamp01(p.x / textureRect.width) : 0.0f;
    const float ny = textureRect.height > 0.0f ? Engine::Mathf::Clamp01(p.y / textureRect.height) : 0.0f;
    const float tx = (textureRect.x + nx * textureRect.width) / static_cast<float>(texture->Width());
    const float ty = (textureRect.y + ny * textureRect.height) / static_cast<float>(texture->Height());
    const float fill = GetFillAmount();
    switch (_fillDirection)
    {
    case FillDirection::Right:
        if (tx > fill)
            return false;
        break;
    case FillDirection::Left:
        if (1.0f - tx > fill)
            return false;
        break;
    case FillDirection::Up:
        if (ty > fill)
            return false;
        break;
    case FillDirection::Down:
        if (1.0f - ty > fill)
            return false;
        break;
    }
    return texture->GetPixelBilinear(tx, ty).a >= threshold;
}
