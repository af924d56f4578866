#pragma once
// A typed view of one toon material ("Ultimate Celshadra" shaders): textures, colours, floats, feature
// toggles that switch a keyword together with the float mirroring it, render settings, stencil, the light
// ramp, and the rendering and transparency mode switches. It keeps no copy of any value: reads go to the
// material and writes straight into it. It shares ownership of the material. Main thread only.

#include "Plugins/UltimateCelshadra/Scripts/CelshadraEnums.h"

#include "engine/math/Color.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace Engine
{
class Material;
class Texture;
} // namespace Engine

namespace VLM::UltimateCelshadra
{

// The four-step light ramp: colours and their step positions.
struct CelshadraLightRamp
{
    Engine::Color rampColor1;
    Engine::Color rampColor2;
    Engine::Color rampColor3;
    Engine::Color rampColor4;
    float pointValue1 = 0.0f;
    float pointValue2 = 0.0f;
    float pointValue3 = 0.0f;
    float pointValue4 = 0.0f;
};

class CelshadraMaterial
{
public:
    using MaterialList = std::span<Engine::Material* const>;
    using TexturePtr = std::shared_ptr<Engine::Texture>;

    // Neither checks the shader nor touches the material. Every accessor of a wrapper around no material
    // throws std::logic_error (the frame's callback guard logs it).
    explicit CelshadraMaterial(std::shared_ptr<Engine::Material> target);

    const std::shared_ptr<Engine::Material>& SourceMaterial() const { return _target; }
    // True when the material's shader name contains "Ultimate Celshadra" (case-sensitive); false without a
    // material or shader.
    static bool IsCelshadraMaterial(const Engine::Material* material);
    // A wrapper around a copy of the material; the source is unchanged.
    CelshadraMaterial Clone() const;

    // Textures. Guarded accessors read nothing / write nothing when the shader lacks the property.
    TexturePtr GetBaseMap() const;
    void SetBaseMap(TexturePtr texture);
    TexturePtr GetNormalMap() const;
    void SetNormalMap(TexturePtr texture);
    TexturePtr GetEmissionMap() const;
    void SetEmissionMap(TexturePtr texture);
    TexturePtr GetGlossTexture() const;
    void SetGlossTexture(TexturePtr texture);
    TexturePtr GetESMTexture() const;
    void SetESMTexture(TexturePtr texture);
    TexturePtr GetCustomLightmapTexture() const;
    void SetCustomLightmapTexture(TexturePtr texture);
    TexturePtr GetLightRampTexture() const;
    void SetLightRampTexture(TexturePtr texture);
    TexturePtr GetHighGradientTexture() const;
    void SetHighGradientTexture(TexturePtr texture);
    TexturePtr GetDissolveMap() const;
    void SetDissolveMap(TexturePtr texture);
    // A cube map; a texture of another kind there reads as none, with an error logged.
    TexturePtr GetReflectionsCustomCubeMap() const;
    void SetReflectionsCustomCubeMap(TexturePtr cubeMap);

    // Feature toggles: the setter writes 1 or 0 and switches the keyword; the getter reads the float only
    // (truncated, equal to 1), false when the shader lacks it.
    bool GetEnableAlphaClipping() const;
    void SetEnableAlphaClipping(bool on);
    bool GetEnableFadeShadows() const;
    void SetEnableFadeShadows(bool on);
    bool GetEnableNormalMap() const;
    void SetEnableNormalMap(bool on);
    bool GetEnableLightRamp() const;
    void SetEnableLightRamp(bool on);
    bool GetEnableTextureLightRamp() const;
    void SetEnableTextureLightRamp(bool on);
    bool GetEnableLODCrossFade() const;
    void SetEnableLODCrossFade(bool on);
    bool GetEnableSpecular() const;
    void SetEnableSpecular(bool on);
    bool GetEnableESM() const;
    void SetEnableESM(bool on);
    bool GetEnableFresnel() const;
    void SetEnableFresnel(bool on);
    bool GetEnableHighGradient() const;
    void SetEnableHighGradient(bool on);
    bool GetEnableLocalFog() const;
    void SetEnableLocalFog(bool on);
    bool GetEnableColorFade() const;
    void SetEnableColorFade(bool on);
    bool GetEnableEngineGlobalFogUsage() const;
    void SetEnableEngineGlobalFogUsage(bool on);
    bool GetEnableSubsurfaceScattering() const;
    void SetEnableSubsurfaceScattering(bool on);
    bool GetEnableLightMap() const;
    void SetEnableLightMap(bool on);
    bool GetEnableCustomLightMap() const;
    void SetEnableCustomLightMap(bool on);
    bool GetEnableReflections() const;
    void SetEnableReflections(bool on);
    bool GetEnableReflectionProbes() const;
    void SetEnableReflectionProbes(bool on);
    bool GetEnableDissolve() const;
    void SetEnableDissolve(bool on);
    bool GetEnableTriplannarDissolve() const;
    void SetEnableTriplannarDissolve(bool on);
    bool GetEnableReflectionCustomCubeMap() const;
    void SetEnableReflectionCustomCubeMap(bool on);
    bool GetEnableOverlay() const;
    void SetEnableOverlay(bool on);
    bool GetEnableDetailMap() const;
    void SetEnableDetailMap(bool on);
    bool GetEnableAnimatedGloss() const;
    void SetEnableAnimatedGloss(bool on);

    // Toggles without a keyword. EnableFog shares EnableLocalFog's float but reads it as exactly 1.
    bool GetEnableFog() const;
    void SetEnableFog(bool on);
    bool GetEnableFresnelAddBlend() const;
    void SetEnableFresnelAddBlend(bool on);
    bool GetSubsurfaceUseMainLightColor() const;
    void SetSubsurfaceUseMainLightColor(bool on);
    bool GetEnableHighGradientLerpBlend() const;
    void SetEnableHighGradientLerpBlend(bool on);
    bool GetZWrite() const;
    void SetZWrite(bool on);

    float GetNormalMapWeight() const;
    void SetNormalMapWeight(float value);
    float GetMainTextureWeight() const;
    void SetMainTextureWeight(float value);
    float GetAlphaCutoff() const;
    void SetAlphaCutoff(float value);
    float GetLightInfluence() const;
    void SetLightInfluence(float value);
    float GetLightMapIntensity() const;
    void SetLightMapIntensity(float value);
    float GetShadowIntensity() const;
    void SetShadowIntensity(float value);
    float GetShadowFadeDistance() const;
    void SetShadowFadeDistance(float value);
    float GetSpecularIntensity() const;
    void SetSpecularIntensity(float value);
    float GetSpecularSize() const;
    void SetSpecularSize(float value);
    float GetSpecularSmoothness() const;
    void SetSpecularSmoothness(float value);
    float GetFresnelOpacity() const;
    void SetFresnelOpacity(float value);
    float GetFresnelRange() const;
    void SetFresnelRange(float value);
    float GetFresnelHardness() const;
    void SetFresnelHardness(float value);
    float GetSubsurfaceRadius() const;
    void SetSubsurfaceRadius(float value);
    float GetReflectionsMetallic() const;
    void SetReflectionsMetallic(float value);
    float GetReflectionsSmoothness() const;
    void SetReflectionsSmoothness(float value);
    float GetReflectionsRoughness() const;
    void SetReflectionsRoughness(float value);
    float GetDissolveAmount() const;
    void SetDissolveAmount(float value);
    float GetDissolveThreshold() const;
    void SetDissolveThreshold(float value);
    // Tiling of "_DissolveMap": reads the horizontal factor, writes both.
    float GetDissolveScale() const;
    void SetDissolveScale(float value);

    // Colours, stored as given (no colour-space conversion, no clamping).
    Engine::Color GetColor() const;
    void SetColor(const Engine::Color& value);
    Engine::Color GetEmissiveColor() const;
    void SetEmissiveColor(const Engine::Color& value);
    // Opaque white when the material has no four-component "_ShadowColor".
    Engine::Color GetShadowColor() const;
    void SetShadowColor(const Engine::Color& value);
    Engine::Color GetSpecularColor() const;
    void SetSpecularColor(const Engine::Color& value);
    Engine::Color GetGlossColor() const;
    void SetGlossColor(const Engine::Color& value);
    Engine::Color GetFresnelColor() const;
    void SetFresnelColor(const Engine::Color& value);
    Engine::Color GetSubsurfaceColor() const;
    void SetSubsurfaceColor(const Engine::Color& value);
    Engine::Color GetFadeColor() const;
    void SetFadeColor(const Engine::Color& value);
    Engine::Color GetLocalFogColor() const;
    void SetLocalFogColor(const Engine::Color& value);
    Engine::Color GetHighGradientColor() const;
    void SetHighGradientColor(const Engine::Color& value);
    Engine::Color GetReflectionsMetallicColor() const;
    void SetReflectionsMetallicColor(const Engine::Color& value);
    Engine::Color GetReflectionsSmoothnessColor() const;
    void SetReflectionsSmoothnessColor(const Engine::Color& value);

    // Floats packed in one component of a four-component property; a write keeps the other three.
    float GetLocalFogStart() const;
    void SetLocalFogStart(float value);
    float GetLocalFogEnd() const;
    void SetLocalFogEnd(float value);
    float GetLocalFogScale() const;
    void SetLocalFogScale(float value);
    float GetGlossRotation() const;
    void SetGlossRotation(float value);
    float GetGlossWidth() const;
    void SetGlossWidth(float value);
    float GetGlossProgressFrom() const;
    void SetGlossProgressFrom(float value);
    float GetGlossProgressTo() const;
    void SetGlossProgressTo(float value);
    float GetGlossTime() const;
    void SetGlossTime(float value);
    float GetGlossDelay() const;
    void SetGlossDelay(float value);
    float GetHighGradientStart() const;
    void SetHighGradientStart(float value);
    float GetHighGradientEnd() const;
    void SetHighGradientEnd(float value);
    float GetHighGradientOpacity() const;
    void SetHighGradientOpacity(float value);
    float GetHighGradientScale() const;
    void SetHighGradientScale(float value);
    float GetFadeAlpha() const;
    void SetFadeAlpha(float value);

    // Enumerated settings: the stored float truncated toward zero; only the float is written (the full
    // switches are SetRenderingMode and SetTransparencyMode).
    CelshadraRenderingMode GetRenderingMode() const;
    void SetRenderingModeValue(CelshadraRenderingMode mode);
    TransparencyMode GetTransparencyMode() const;
    void SetTransparencyModeValue(TransparencyMode mode);
    CelshadraCullMode GetRenderFace() const;
    void SetRenderFace(CelshadraCullMode mode);
    CompareFunction GetZTest() const;
    void SetZTest(CompareFunction function);
    HighGradientAxis GetHighGradientAxis() const;
    void SetHighGradientAxis(HighGradientAxis axis);
    int GetRenderOrder() const;
    void SetRenderOrder(int queue);

    // Stencil: the three settings are also kept in "_back" twins, which UseStencil restores on turning on.
    bool GetUseStencil() const;
    void SetUseStencil(bool on);
    float GetStencilReference() const;
    void SetStencilReference(float value);
    CompareFunction GetStencilCompareOp() const;
    void SetStencilCompareOp(CompareFunction function);
    StencilOp GetStencilPassOp() const;
    void SetStencilPassOp(StencilOp op);

    // Reads the packed "_ColorMapPoints" steps when the material has them; writes the four step floats only.
    CelshadraLightRamp GetLightRamp() const;
    void SetLightRamp(const CelshadraLightRamp& ramp);

    void SetMainTextureOffset(float x, float y);
    void SetRenderingMode(CelshadraRenderingMode mode);
    void SetTransparencyMode(TransparencyMode mode);

    // Render queue and depth write for the rendering mode, then the transparency switch, on every material.
    static void SetRenderingMode(CelshadraRenderingMode mode, TransparencyMode transparencyMode,
                                 MaterialList materials);
    // Blend factors and the premultiply keyword; never the queue or depth write.
    static void SetTransparencyMode(TransparencyMode mode, MaterialList materials);
    static void SetBlending(BlendFactor src, BlendFactor dst, BlendFactor alphaSrc, BlendFactor alphaDst,
                            MaterialList materials);
    static void SetZWrite(bool enable, MaterialList materials);
    static void SetRenderQueue(int queue, MaterialList materials);
    static void IterateMaterials(const std::function<void(Engine::Material&)>& action, MaterialList materials);

private:
    Engine::Material& Target() const;
    bool ShaderHas(int id) const;
    TexturePtr GuardedTexture(int id) const;
    void SetGuardedTexture(int id, TexturePtr texture);
    bool ToggleGetter(int id) const;
    void ToggleSetter(int id, std::string_view keyword, bool on);
    float Component(int id, int index) const;
    void SetComponent(int id, int index, float value);

    std::shared_ptr<Engine::Material> _target;
};

} // namespace VLM::UltimateCelshadra
