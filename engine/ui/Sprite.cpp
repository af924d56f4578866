/*
 * Builds sprites from JSON and gives their texture coordinates. FromJson first obtains a texture,
 * either decoded from a PNG asset or filled with one colour, then reads the optional layout values
 * over defaults, checks them and constructs the sprite. Each failure returns null with a message
 * in `error`, so a sprite is returned only once all checks have passed.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/assets/PngDecoder.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/ui/ColorUtility.h"
#include "engine/ui/UiTexture.h"

#include <algorithm>
#include <cstdio>

namespace Engine
{

namespace
{
// Reads an optional list of exactly `count` numbers. A missing key is a success that leaves the
// caller's defaults in `out`; a wrong element in the middle fails after earlier ones were already
// written, so `out` is not to be used after false.
bool ReadFloats(const nlohmann::json& data, const char* key, float* out, size_t count, std::string& error)
{
    auto it = data.find(key);
    if (it == data.end())
        return true;
    if (!it->is_array() || it->size() != count)
    {
        error = std::string("\"") + key + "\" must be a list of " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (!(*it)[i].is_number())
        {
            error = std::string("\"") + key + "\" must be a list of numbers";
            return false;
        }
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

std::shared_ptr<UiTexture> DecodePng(const std::vector<uint8_t>& bytes, std::string& error)
{
    std::optional<DecodedImage> image = PngDecoder::Decode(bytes, error);
    if (!image)
        return nullptr;
    auto texture = std::make_shared<UiTexture>(image->Width, image->Height, UiTextureFormat::RGBA8);
    std::copy(image->Pixels.begin(), image->Pixels.end(), texture->Pixels().begin());
    texture->MarkChanged();
    return texture;
}
} // namespace

Sprite::Sprite(std::shared_ptr<UiTexture> texture, Rect rect, Vector4 border, float pixelsPerUnit, Vector2 pivot)
    : _texture(std::move(texture)), _rect(rect), _border(border),
      _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f), _pivot(pivot)
{
    // An empty rectangle stands for the whole texture, which is how a JSON sprite without "rect"
    // gets its area. The test reads _texture because the parameter has been moved from.
    if ((_rect.width <= 0.0f || _rect.height <= 0.0f) && _texture)
        _rect = {0.0f, 0.0f, static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())};
}

Vector4 Sprite::OuterUV() const
{
    if (!_texture)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    float w = static_cast<float>(_texture->Width());
    float h = static_cast<float>(_texture->Height());
    // Pixels over texture size: a rectangle from x 64 to 192 in a texture 256 wide gives 0.25 to
    // 0.75.
    return {_rect.XMin() / w, _rect.YMin() / h, _rect.XMax() / w, _rect.YMax() / h};
}

Vector4 Sprite::InnerUV() const
{
    if (!_texture)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    float w = static_cast<float>(_texture->Width());
    float h = static_cast<float>(_texture->Height());
    // The border holds left, bottom, right and top widths in texture pixels, each taken inwards.
    // With the rectangle from 64 to 192 in a 256 wide texture, a border of 16 on both sides gives
    // 0.3125 to 0.6875.
    return {(_rect.XMin() + _border.x) / w, (_rect.YMin() + _border.y) / h, (_rect.XMax() - _border.z) / w,
            (_rect.YMax() - _border.w) / h};
}

std::shared_ptr<Sprite> Sprite::FromJson(const nlohmann::json& data, AssetDatabase& assets, std::string& error)
{
    if (!data.is_object())
    {
        error = "a sprite asset must be a JSON object";
        return nullptr;
    }
    auto textureIt = data.find("texture");
    if (textureIt == data.end())
    {
        error = "a sprite asset needs a \"texture\"";
        return nullptr;
    }
    std::shared_ptr<UiTexture> texture;
    if (textureIt->is_string())
    {
        std::string path = textureIt->get<std::string>();
        auto bytes = assets.ReadBytes(path, "");
        if (!bytes)
        {
            error = "texture '" + path + "' not found";
            return nullptr;
        }
        texture = DecodePng(*bytes, error);
        if (!texture)
        {
            error = "texture '" + path + "': " + error;
            return nullptr;
        }
    }
    else if (textureIt->is_object())
    {
        Color color = Color::White();
        float size[2] = {4.0f, 4.0f};
        auto colorIt = textureIt->find("color");
        // The type test must come before get, which throws on a JSON value that is not a string.
        // Without a "color" the texture is white.
        if (colorIt != textureIt->end() &&
            (!colorIt->is_string() || !ColorUtility::TryParseHex(colorIt->get<std::string>(), color)))
        {
            error = "texture colour must be \"#RRGGBB\" or \"#RRGGBBAA\"";
            return nullptr;
        }
        if (!ReadFloats(*textureIt, "size", size, 2, error))
            return nullptr;
        // Checked before the casts to int, which drop fractions: 4.7 becomes 4, and the lower
        // limit of 1 keeps a side from becoming 0.
        if (size[0] < 1.0f || size[1] < 1.0f || size[0] > 4096.0f || size[1] > 4096.0f)
        {
            error = "texture size must be between 1 and 4096 pixels";
            return nullptr;
        }
        texture = std::make_shared<UiTexture>(static_cast<int>(size[0]), static_cast<int>(size[1]));
        texture->Fill(color);
    }
    else
    {
        error = "\"texture\" must be a path or {\"color\", \"size\"}";
        return nullptr;
    }

    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float padding[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float pivot[2] = {0.5f, 0.5f};
    float ppu = 100.0f;
    if (!ReadFloats(data, "rect", rect, 4, error) || !ReadFloats(data, "border", border, 4, error) ||
        !ReadFloats(data, "padding", padding, 4, error) || !ReadFloats(data, "pivot", pivot, 2, error))
        return nullptr;
    if (auto it = data.find("pixelsPerUnit"); it != data.end())
    {
        // Rejected here with a message, because the constructor would quietly replace a value of
        // zero or less with 100.
        if (!it->is_number() || it->get<float>() <= 0.0f)
        {
            error = "\"pixelsPerUnit\" must be a positive number";
            return nullptr;
        }
        ppu = it->get<float>();
    }
    Rect r{rect[0], rect[1], rect[2], rect[3]};
    // A width of zero or less skips the bounds test, since the constructor then takes the whole
    // texture. Otherwise, in a texture 64 wide, x 40 with width 32 ends at 72 and is refused.
    if (r.width > 0.0f && (r.XMin() < 0.0f || r.YMin() < 0.0f || r.XMax() > static_cast<float>(texture->Width()) ||
                           r.YMax() > static_cast<float>(texture->Height())))
    {
        error = "\"rect\" lies outside the texture";
        return nullptr;
    }
    for (float b : border)
        if (b < 0.0f)
        {
            error = "\"border\" widths must not be negative";
            return nullptr;
        }
    auto sprite = std::make_shared<Sprite>(texture, r, Vector4(border[0], border[1], border[2], border[3]), ppu,
                                           Vector2(pivot[0], pivot[1]));
    sprite->SetPadding(Vector4(padding[0], padding[1], padding[2], padding[3]));
    return sprite;
}

} // namespace Engine
