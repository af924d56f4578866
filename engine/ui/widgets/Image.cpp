/*
 * Turns a sprite reference into UI geometry, layout sizes and alpha hit tests. The sprite loads
 * lazily: Serialize reads a path and marks it unresolved, then GetSprite, called by mesh building
 * and the layout queries, does the load. Const methods such as MainTexture and
 * IsRaycastLocationValid read the cached pointer and cannot load, so until then they behave as if
 * there were no sprite. Setters change fields and mark the graphic dirty; OnPopulateMesh builds
 * simple, sliced or filled geometry from whatever the fields hold at that moment.
 */
#include "engine/ui/widgets/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Image)

std::span<const std::pair<ImageType, const char*>> EnumNames(ImageType)
{
    // Static storage keeps the returned span valid after the call; a plain local array would leave
    // it dangling.
    static constexpr std::pair<ImageType, const char*> names[] = {
        {ImageType::Simple, "Simple"},
        {ImageType::Sliced, "Sliced"},
        {ImageType::Filled, "Filled"},
    };
    return names;
}

std::span<const std::pair<FillMethod, const char*>> EnumNames(FillMethod)
{
    static constexpr std::pair<FillMethod, const char*> names[] = {
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial360, "Radial360"},
    };
    return names;
}

namespace
{
constexpr float kMinimumFill = 0.001f;

Vector2 UvAt(const Rect& area, const Vector4& uv, const Vector2& p)
{
    // A zero-sized area divides by 1 instead of 0. With area.x 10 and width 200, p.x 60 gives t
    // 0.25, and a uv range of 0.5 to 1.0 then yields 0.625.
    Vector2 t((p.x - area.x) / (area.width != 0.0f ? area.width : 1.0f),
              (p.y - area.y) / (area.height != 0.0f ? area.height : 1.0f));
    return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}
} // namespace

const std::shared_ptr<Sprite>& Image::GetSprite()
{
    if (!_spriteResolved)
    {
        // Set before the load, so a load that gives no sprite is not tried again on every later
        // call.
        _spriteResolved = true;
        if (!_spriteAsset.Empty())
            _sprite = UiSystem::Ensure(GetRuntime()).LoadSprite(_spriteAsset.Path);
    }
    return _sprite;
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite)
{
    // A sprite given directly counts as resolved and drops the path, so a pending load cannot
    // replace it later. This must happen even when the pointer is unchanged.
    _spriteResolved = true;
    _spriteAsset = {};
    if (sprite == _sprite)
        return;
    _sprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(ImageType type)
{
    if (type != _type)
    {
        _type = type;
        SetVerticesDirty();
    }
}

void Image::SetPreserveAspect(bool preserve)
{
    if (preserve != _preserveAspect)
    {
        _preserveAspect = preserve;
        SetVerticesDirty();
    }
}

void Image::SetFillCenter(bool fillCenter)
{
    if (fillCenter != _fillCenter)
    {
        _fillCenter = fillCenter;
        SetVerticesDirty();
    }
}

void Image::SetFillMethod(FillMethod method)
{
    if (method != _fillMethod)
    {
        _fillMethod = method;
        // Origin numbers name different edges per method (1 is right for Horizontal, top for
        // Vertical), so a new method starts again from 0. Callers that want another origin must
        // set it after the method.
        _fillOrigin = 0;
        SetVerticesDirty();
    }
}

void Image::SetFillOrigin(int origin)
{
    if (origin != _fillOrigin)
    {
        _fillOrigin = origin;
        SetVerticesDirty();
    }
}

void Image::SetFillAmount(float amount)
{
    // Clamping before the comparison means that setting 1.2 on a full image compares as 1.0 and
    // causes no rebuild.
    amount = Mathf::Clamp01(amount);
    if (amount != _fillAmount)
    {
        _fillAmount = amount;
        SetVerticesDirty();
    }
}

void Image::SetFillClockwise(bool clockwise)
{
    if (clockwise != _fillClockwise)
    {
        _fillClockwise = clockwise;
        SetVerticesDirty();
    }
}

void Image::SetPixelsPerUnitMultiplier(float multiplier)
{
    // The floor keeps this factor from turning the pixels-per-unit ratio, which sizes and borders
    // are divided by, into zero or a negative number.
    _pixelsPerUnitMultiplier = std::max(0.01f, multiplier);
    SetVerticesDirty();
}

float Image::PixelsPerUnitNoLoad() const
{
    // Reads only the cached sprite, which lets const code use it. Without a sprite 100 stands in;
    // with a reference of 100 and a multiplier of 2 the ratio is 2, so 64 sprite pixels cover 32
    // units.
    float spritePpu = _sprite ? _sprite->PixelsPerUnit() : 100.0f;
    return spritePpu / ReferencePixelsPerUnit() * _pixelsPerUnitMultiplier;
}

float Image::PixelsPerUnit()
{
    GetSprite();
    return PixelsPerUnitNoLoad();
}

bool Image::HasBorder()
{
    return GetSprite() && _sprite->HasBorder();
}

void Image::SetNativeSize()
{
    if (!GetSprite())
        return;
    RectTransform& rect = GetRectTransform();
    Vector2 size = _sprite->GetRect().Size() / PixelsPerUnit();
    // The anchors are collapsed to one point first, so that the size delta alone gives the size. A
    // 128x64 sprite at a ratio of 2 becomes 64x32 units.
    rect.SetAnchorMax(rect.GetAnchorMin());
    rect.SetSizeDelta(size);
}

std::shared_ptr<const UiTexture> Image::MainTexture() const
{
    return _sprite ? _sprite->Texture() : nullptr;
}

Rect Image::DrawingRect(const Rect& rect) const
{
    if (!_sprite)
        return rect;
    Vector4 padding = _sprite->Padding();
    Vector2 size = _sprite->GetRect().Size();
    Rect r = rect;
    if (_preserveAspect && size.x > 0.0f && size.y > 0.0f)
    {
        // The longer side is kept and the other shrinks, with the pivot deciding where the spare
        // room goes. A 200x100 sprite in a 100x100 rectangle gets height 50, and a pivot y of 0.5
        // moves it up by 25.
        float spriteRatio = size.x / size.y;
        float rectRatio = r.width / (r.height != 0.0f ? r.height : 1.0f);
        if (spriteRatio > rectRatio)
        {
            float height = r.width / spriteRatio;
            r.y += (r.height - height) * GetRectTransform().GetPivot().y;
            r.height = height;
        }
        else
        {
            float width = r.height * spriteRatio;
            r.x += (r.width - width) * GetRectTransform().GetPivot().x;
            r.width = width;
        }
    }
    // The padding fractions below divide by the sprite size, so an empty sprite rectangle has to
    // leave here.
    if (size.x <= 0.0f || size.y <= 0.0f)
        return r;
    // Padding becomes fractions of the sprite: x and y from the minimum edges, z and w from the
    // maximum edges. With size.x 100, padding.x 10 and padding.z 20, a rectangle 200 wide is drawn
    // from 20 to 160.
    Vector4 v(padding.x / size.x, padding.y / size.y, (size.x - padding.z) / size.x, (size.y - padding.w) / size.y);
    return Rect::MinMaxRect(r.x + r.width * v.x, r.y + r.height * v.y, r.x + r.width * v.z, r.y + r.height * v.w);
}

Vector4 Image::AdjustedBorders(Vector4 border, const Rect& rect) const
{
    Rect original = GetRectTransform().GetRect();
    for (int axis = 0; axis < 2; ++axis)
    {
        float& start = axis == 0 ? border.x : border.y;
        float& end = axis == 0 ? border.z : border.w;
        float size = axis == 0 ? rect.width : rect.height;
        float own = axis == 0 ? original.width : original.height;
        // A drawing rect smaller than the element scales the borders with it.
        if (own != 0.0f)
        {
            start *= size / own;
            end *= size / own;
        }
        // Borders that would overlap shrink in proportion so they meet.
        float sum = start + end;
        // Borders of 30 and 30 on a size of 40 add up to 60, so each is scaled by 2/3 to 20 and
        // the middle cell vanishes.
        if (sum != 0.0f && sum > size)
        {
            start *= size / sum;
            end *= size / sum;
        }
    }
    return border;
}

void Image::OnPopulateMesh(UiMesh& mesh)
{
    // Loads the sprite now, because the populate methods below read _sprite directly. Sliced needs
    // a sprite with a border and otherwise falls back to the simple quad, which is why
    // PopulateSliced can use the pointer unchecked.
    GetSprite();
    Rect rect = GetRectTransform().GetRect();
    switch (_type)
    {
    case ImageType::Sliced:
        if (_sprite && _sprite->HasBorder())
            PopulateSliced(mesh, rect);
        else
            PopulateSimple(mesh, rect);
        break;
    case ImageType::Filled:
        PopulateFilled(mesh, rect);
        break;
    case ImageType::Simple:
    default:
        PopulateSimple(mesh, rect);
        break;
    }
}

void Image::PopulateSimple(UiMesh& mesh, const Rect& rect)
{
    Rect d = DrawingRect(rect);
    Vector4 uv = _sprite ? _sprite->OuterUV() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    mesh.AddQuad(d.Min(), d.Max(), {uv.x, uv.y}, {uv.z, uv.w}, Color32::From(GetColor()));
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& rect)
{
    const Vector4 outer = _sprite->OuterUV();
    const Vector4 inner = _sprite->InnerUV();
    const float ppu = PixelsPerUnitNoLoad();
    const Vector4 padding = _sprite->Padding() / ppu;
    const Vector4 border = AdjustedBorders(_sprite->Border() / ppu, rect);

    // Each entry holds one x cut and one y cut, so four points describe the whole 3x3 grid: cell
    // (x, y) takes its x from entries x and x + 1 and its y from y and y + 1. For a width of 100,
    // borders of 10 and no padding, the x cuts are 0, 10, 90 and 100. The uvs array must keep the
    // same order.
    Vector2 positions[4] = {
        {padding.x, padding.y},
        {border.x, border.y},
        {rect.width - border.z, rect.height - border.w},
        {rect.width - padding.z, rect.height - padding.w},
    };
    for (Vector2& p : positions)
        p += rect.Min();
    const Vector2 uvs[4] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
    const Color32 color = Color32::From(GetColor());
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            // Leaving out the middle cell draws the border as a hollow frame.
            if (!_fillCenter && x == 1 && y == 1)
                continue;
            Vector2 min(positions[x].x, positions[y].y);
            Vector2 max(positions[x + 1].x, positions[y + 1].y);
            // Cells squeezed to nothing by tight borders add no triangles.
            if (max.x - min.x <= 0.0f || max.y - min.y <= 0.0f)
                continue;
            mesh.AddQuad(min, max, {uvs[x].x, uvs[y].y}, {uvs[x + 1].x, uvs[y + 1].y}, color);
        }
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& rect)
{
    if (_fillAmount < kMinimumFill)
        return;
    Rect d = DrawingRect(rect);
    Vector4 uv = _sprite ? _sprite->OuterUV() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    const Color32 color = Color32::From(GetColor());
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical)
    {
        Vector2 min = d.Min();
        Vector2 max = d.Max();
        Vector2 uvMin(uv.x, uv.y);
        Vector2 uvMax(uv.z, uv.w);
        int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Origin 1 holds the maximum edge and moves the minimum; other values do the reverse. The
        // uvs are cut by the same share, so the sprite is cropped, not squeezed: from 0 to 200
        // with amount 0.25, min becomes 150 and a 0 to 1 uv range starts at 0.75.
        if (_fillOrigin == 1)
        {
            min[axis] = max[axis] - (max[axis] - min[axis]) * _fillAmount;
            uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * _fillAmount;
        }
        else
        {
            max[axis] = min[axis] + (max[axis] - min[axis]) * _fillAmount;
            uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * _fillAmount;
        }
        mesh.AddQuad(min, max, uvMin, uvMax, color);
        return;
    }

    // Radial: a fan from the centre through the rectangle's edge, from the origin direction round
    // by fillAmount of a turn, passing every corner on the way.
    const Vector2 center = d.Center();
    const Vector2 half = d.Size() * 0.5f;
    // Directions in Origin360 order: bottom, right, top, left. The clamp below keeps an origin
    // outside 0..3 from indexing past the array.
    static constexpr Vector2 starts[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    const Vector2 start = starts[std::clamp(_fillOrigin, 0, 3)];
    // With y pointing up, positive angles turn counter-clockwise, so a clockwise fill negates
    // them. Angles are then measured along the fill direction and grow from 0 to sweep.
    const float sign = _fillClockwise ? -1.0f : 1.0f;
    const float sweep = _fillAmount * 2.0f * std::numbers::pi_v<float>;
    // Rotates the start direction by the angle and extends it to whichever side it meets first. An
    // axis the direction hardly moves along gets infinity, so the other one wins: with half (100,
    // 50) and direction (1, 0), the point lies 100 right of the centre.
    auto edgePoint = [&](float angle)
    {
        float a = sign * angle;
        Vector2 dir(start.x * std::cos(a) - start.y * std::sin(a), start.x * std::sin(a) + start.y * std::cos(a));
        float tx = std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : Mathf::Infinity;
        float ty = std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : Mathf::Infinity;
        return center + dir * std::min(tx, ty);
    };
    std::pair<float, Vector2> corners[4];
    const Vector2 cornerPoints[4] = {d.Min(), {d.XMin(), d.YMax()}, d.Max(), {d.XMax(), d.YMin()}};
    for (int i = 0; i < 4; ++i)
    {
        Vector2 v = cornerPoints[i] - center;
        // The cross and dot products give the signed angle from the start direction to the corner;
        // wrapping negatives into one full turn lets the sort put corners in the order the fill
        // meets them. On a square filled clockwise from the bottom, the bottom-left corner comes
        // first, at 45 degrees.
        float angle = std::atan2(start.x * v.y - start.y * v.x, Dot(start, v)) * sign;
        if (angle < 0.0f)
            angle += 2.0f * std::numbers::pi_v<float>;
        corners[i] = {angle, cornerPoints[i]};
    }
    std::sort(std::begin(corners), std::end(corners), [](const auto& a, const auto& b) { return a.first < b.first; });

    // The mesh may already hold vertices, so the fan's indices count from here.
    int first = mesh.VertexCount();
    mesh.AddVert(center, color, UvAt(d, uv, center));
    auto add = [&](const Vector2& p) { mesh.AddVert(p, color, UvAt(d, uv, p)); };
    add(edgePoint(0.0f));
    for (const auto& [angle, point] : corners)
        if (angle > 0.0f && angle < sweep)
            add(point);
    add(edgePoint(sweep));
    // Joins the centre to each neighbouring pair of rim points, so the rim must have been added in
    // angle order. A quarter fill of a square from the bottom has start, one corner and end,
    // giving two triangles; a full one has six rim points and five triangles.
    for (int i = first + 1; i + 1 < mesh.VertexCount(); ++i)
        mesh.AddTriangle(first, i, i + 1);
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const IUiEventCamera* camera) const
{
    // A threshold of 0 or less accepts the whole rectangle without sampling, and one above 1
    // rejects everything, since alpha does not exceed 1.
    if (_alphaHitTestMinimumThreshold <= 0.0f)
        return true;
    if (_alphaHitTestMinimumThreshold > 1.0f)
        return false;
    if (!_sprite || !_sprite->Texture())
        return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetRectTransform(), screenPoint, camera, local))
        return false;
    Rect rect = GetRectTransform().GetRect();
    // From here p is measured from the rectangle's minimum corner, and the branches below turn it
    // into sprite pixels.
    Vector2 p = local - rect.Min();
    const Rect& spriteRect = _sprite->GetRect();
    if (_type == ImageType::Sliced && _sprite->HasBorder())
    {
        // Map through the slices: border cells keep their size, the middle stretches.
        const Vector4 b = _sprite->Border();
        const Vector4 a = AdjustedBorders(b / PixelsPerUnitNoLoad(), rect);
        for (int axis = 0; axis < 2; ++axis)
        {
            float size = axis == 0 ? rect.width : rect.height;
            float spriteSize = axis == 0 ? spriteRect.width : spriteRect.height;
            float aStart = axis == 0 ? a.x : a.y, aEnd = axis == 0 ? a.z : a.w;
            float bStart = axis == 0 ? b.x : b.y, bEnd = axis == 0 ? b.z : b.w;
            // Rewrites the coordinate in place from units to sprite pixels. For a 30-pixel sprite
            // with 10-pixel borders, drawn 100 wide at a ratio of 1, 5 stays 5, 50 is halfway
            // through the middle and becomes 15, and 95 becomes 25.
            float& c = p[axis];
            if (c <= aStart)
                c = c / (aStart > 0.0f ? aStart : 1.0f) * bStart;
            else if (c >= size - aEnd)
                c = spriteSize - (size - c) / (aEnd > 0.0f ? aEnd : 1.0f) * bEnd;
            else
            {
                float span = size - aEnd - aStart;
                float t = span > 0.0f ? Mathf::Clamp01((c - aStart) / span) : 0.0f;
                c = bStart + t * (spriteSize - bStart - bEnd);
            }
        }
    }
    else
        p = p / Vector2(rect.width != 0.0f ? rect.width : 1.0f, rect.height != 0.0f ? rect.height : 1.0f) *
            spriteRect.Size();
    const UiTexture& texture = *_sprite->Texture();
    // The sprite may be only part of its texture, so its offset is added before normalising: x 64
    // plus p.x 16 in a texture 256 wide gives u 0.3125. Clamping keeps the sample point within the
    // sprite's own rectangle.
    float u = (spriteRect.x + Mathf::Clamp(p.x, 0.0f, spriteRect.width)) / static_cast<float>(texture.Width());
    float v = (spriteRect.y + Mathf::Clamp(p.y, 0.0f, spriteRect.height)) / static_cast<float>(texture.Height());
    return texture.GetPixelBilinear(u, v).a >= _alphaHitTestMinimumThreshold;
}

float Image::MinWidth()
{
    // A sliced image can shrink until its two borders meet: borders of 12 and 12 pixels at a ratio
    // of 2 need 12 units. Other types accept any width.
    if (_type == ImageType::Sliced && HasBorder())
        return (_sprite->Border().x + _sprite->Border().z) / PixelsPerUnit();
    return 0.0f;
}

float Image::PreferredWidth()
{
    if (!GetSprite())
        return 0.0f;
    // The middle of a sliced sprite stretches to any size, so it asks for no more than its
    // borders.
    if (_type == ImageType::Sliced && _sprite->HasBorder())
        return MinWidth();
    return _sprite->GetRect().width / PixelsPerUnit();
}

float Image::MinHeight()
{
    if (_type == ImageType::Sliced && HasBorder())
        return (_sprite->Border().y + _sprite->Border().w) / PixelsPerUnit();
    return 0.0f;
}

float Image::PreferredHeight()
{
    if (!GetSprite())
        return 0.0f;
    if (_type == ImageType::Sliced && _sprite->HasBorder())
        return MinHeight();
    return _sprite->GetRect().height / PixelsPerUnit();
}

void Image::Serialize(Archive& archive)
{
    Graphic::Serialize(archive);
    archive.Field("sprite", _spriteAsset);
    // "type" names the component in scene data.
    archive.Field("imageType", _type);
    archive.Field("preserveAspect", _preserveAspect);
    archive.Field("fillCenter", _fillCenter);
    archive.Field("fillMethod", _fillMethod);
    archive.Field("fillOrigin", _fillOrigin);
    archive.Field("fillAmount", _fillAmount);
    archive.Field("fillClockwise", _fillClockwise);
    archive.Field("pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
    archive.Field("alphaHitTestMinimumThreshold", _alphaHitTestMinimumThreshold);
    if (archive.IsReading())
    {
        // Reading writes the fields directly, bypassing the setters, so their limits are applied
        // again here.
        _fillAmount = Mathf::Clamp01(_fillAmount);
        _pixelsPerUnitMultiplier = std::max(0.01f, _pixelsPerUnitMultiplier);
        // A loaded path makes the image unresolved and drops the old sprite, so the next GetSprite
        // fetches the new one.
        _spriteResolved = _spriteAsset.Empty();
        if (!_spriteResolved)
            _sprite = nullptr;
        SetAllDirty();
    }
}

} // namespace Engine
