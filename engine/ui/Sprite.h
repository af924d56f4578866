#pragma once
// A rectangle of a UI texture with its nine-slice border and padding (pixels: left, bottom, right,
// top), pixels per unit and pivot. Made in code or loaded from a sprite asset by the UiSystem;
// shared through shared_ptr; main thread only.

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Engine
{

class UiTexture;
class AssetDatabase;

// Sprite asset (content/ui/...json): {"texture": "ui/textures/Name.png" | {"color": "#RRGGBB[AA]",
// "size": [w, h]}, "rect": [x, y, w, h], "border": [l, b, r, t], "padding": [l, b, r, t],
// "pixelsPerUnit": 100, "pivot": [0.5, 0.5]}; everything but "texture" optional.
class Sprite
{
public:
    // `rect` in texture pixels; a zero-sized rect means the whole texture.
    Sprite(std::shared_ptr<UiTexture> texture, Rect rect = {}, Vector4 border = Vector4(0.0f),
           float pixelsPerUnit = 100.0f, Vector2 pivot = Vector2(0.5f));

    // Reads a sprite asset; null with `error` set when the data or its texture is unusable.
    static std::shared_ptr<Sprite> FromJson(const nlohmann::json& data, AssetDatabase& assets, std::string& error);

    const std::shared_ptr<UiTexture>& Texture() const { return _texture; }
    // In texture pixels.
    const Rect& GetRect() const { return _rect; }
    const Rect& TextureRect() const { return _rect; }
    // Left, bottom, right, top in pixels.
    const Vector4& Border() const { return _border; }
    const Vector4& Padding() const { return _padding; }
    void SetPadding(const Vector4& padding) { _padding = padding; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    const Vector2& Pivot() const { return _pivot; }
    // Texture coordinates of the whole rect and of its inside of the border: (uMin, vMin, uMax, vMax).
    Vector4 OuterUV() const;
    Vector4 InnerUV() const;
    bool HasBorder() const { return _border != Vector4(0.0f); }

    std::string Name;

private:
    std::shared_ptr<UiTexture> _texture;
    Rect _rect;
    Vector4 _border;
    Vector4 _padding{0.0f};
    float _pixelsPerUnit;
    Vector2 _pivot;
};

} // namespace Engine
