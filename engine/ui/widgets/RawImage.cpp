/*
 * Draws one quad over the object's rectangle with a chosen part of a texture; the setters mark the
 * vertices dirty only on a real change.
 */
#include "engine/ui/widgets/RawImage.h"

#include "engine/serialization/Archive.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(RawImage)

void RawImage::SetTexture(std::shared_ptr<UiTexture> texture)
{
    if (texture != _texture)
    {
        _texture = std::move(texture);
        SetVerticesDirty();
    }
}

void RawImage::SetUvRect(const Rect& uvRect)
{
    if (!(uvRect == _uvRect))
    {
        _uvRect = uvRect;
        SetVerticesDirty();
    }
}

void RawImage::OnPopulateMesh(UiMesh& mesh)
{
    Rect r = GetRectTransform().GetRect();
    mesh.AddQuad(r.Min(), r.Max(), _uvRect.Min(), _uvRect.Max(), Color32::From(GetColor()));
}

void RawImage::Serialize(Archive& archive)
{
    Graphic::Serialize(archive);
    // Packed as x, y, width, height; the texture itself is not stored here.
    Vector4 uv(_uvRect.x, _uvRect.y, _uvRect.width, _uvRect.height);
    archive.Field("uvRect", uv);
    if (archive.IsReading())
        _uvRect = {uv.x, uv.y, uv.z, uv.w};
}

} // namespace Engine
