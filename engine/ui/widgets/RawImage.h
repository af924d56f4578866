#pragma once
// A UI graphic that shows a whole texture (or a uvRect part of it) over its rectangle, for
// pictures made at run time (photos, video frames). Main thread only.

#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine
{

class RawImage : public Graphic
{
public:
    const std::shared_ptr<UiTexture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<UiTexture> texture);
    // Texture coordinates shown (x, y, width, height); the whole texture by default.
    const Rect& GetUvRect() const { return _uvRect; }
    void SetUvRect(const Rect& uvRect);

    std::shared_ptr<const UiTexture> MainTexture() const override { return _texture; }
    void Serialize(Archive& archive) override;

protected:
    void OnPopulateMesh(UiMesh& mesh) override;

private:
    std::shared_ptr<UiTexture> _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
