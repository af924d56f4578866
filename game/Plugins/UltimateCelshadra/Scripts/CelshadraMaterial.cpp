/*
 * Gives a toon material typed getters and setters over its shader properties. An instance method
 * reaches the wrapped material through Target, takes the property id from the shared Ids table and
 * reads or writes the material directly, so two wrappers around one material see the same
 * settings. Feature toggles write a float and a shader keyword together, and several settings are
 * components of one packed vector. The static overloads apply queue, depth writing, blending and
 * modes to a list of materials; SetRenderingMode settles the first two and then hands over to
 * SetTransparencyMode for the rest.
 */
#include "Plugins/UltimateCelshadra/Scripts/CelshadraMaterial.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture.h"

#include <stdexcept>

namespace VLM::UltimateCelshadra
{

namespace
{

// Resolved once per process; "_UseStencil" is the one property addressed by name on each call.
struct CelshadraPropertyIds
{
    // Texture properties. The accessor names can differ from these: BumpMap backs the normal map
    // accessors, and EmissionSmoothnessMetallic backs the ESM ones.
    int BaseMap = Engine::Shader::PropertyToID("_BaseMap");
    int BumpMap = Engine::Shader::PropertyToID("_BumpMap");
    int EmissionMap = Engine::Shader::PropertyToID("_EmissionMap");
    int Gloss = Engine::Shader::PropertyToID("_Gloss");
    int EmissionSmoothnessMetallic = Engine::Shader::PropertyToID("_EmissionSmoothnessMetallic");
    int CustomLightMap = Engine::Shader::PropertyToID("_CustomLightMap");
    int LightRampTex = Engine::Shader::PropertyToID("_LightRampTex");
    int HighGradientTex = Engine::Shader::PropertyToID("_HighGradientTex");
    int DissolveMap = Engine::Shader::PropertyToID("_DissolveMap");
    int CubeMap = Engine::Shader::PropertyToID("_CubeMap");

    // On/off floats that the toggle macro pairs with a shader keyword. UseCameraDistanceGradient
    // is also read and written by the EnableFog accessors, so two public names reach one float.
    int AlphaTestToggle = Engine::Shader::PropertyToID("_AlphaTestToggle");
    int UseFadeShadow = Engine::Shader::PropertyToID("_UseFadeShadow");
    int NormalMapToggle = Engine::Shader::PropertyToID("_NormalMapToggle");
    int UseLightRamp = Engine::Shader::PropertyToID("_UseLightRamp");
    int UseLightRampTexture = Engine::Shader::PropertyToID("_UseLightRampTexture");
    int UseLODCrossfade = Engine::Shader::PropertyToID("_UseLODCrossfade");
    int UseSpecular = Engine::Shader::PropertyToID("_UseSpecular");
    int UseESMMap = Engine::Shader::PropertyToID("_UseESMMap");
    int UseFresnel = Engine::Shader::PropertyToID("_UseFresnel");
    int UseHighGradient = Engine::Shader::PropertyToID("_UseHighGradient");
    int UseCameraDistanceGradient = Engine::Shader::PropertyToID("_UseCameraDistanceGradient");
    int UseFade = Engine::Shader::PropertyToID("_UseFade");
    int UseEngineGlobalFog = Engine::Shader::PropertyToID("_UseEngineGlobalFog");
    int UseSubsurfaceScattering = Engine::Shader::PropertyToID("_UseSubsurfaceScattering");
    int UseLightmap = Engine::Shader::PropertyToID("_UseLightmap");
    int UseCustomLightMap = Engine::Shader::PropertyToID("_UseCustomLightMap");
    int UseReflections = Engine::Shader::PropertyToID("_UseReflections");
    int UseReflectionProbes = Engine::Shader::PropertyToID("_UseReflectionProbes");
    int UseDissolve = Engine::Shader::PropertyToID("_UseDissolve");
    int UseDissolveTriplannar = Engine::Shader::PropertyToID("_UseDissolveTriplannar");
    int UseCustomCubeMap = Engine::Shader::PropertyToID("_UseCustomCubeMap");
    int UseOverlay = Engine::Shader::PropertyToID("_UseOverlay");
    int UseDetailNormal = Engine::Shader::PropertyToID("_UseDetailNormal");
    int UseGloss = Engine::Shader::PropertyToID("_UseGloss");

    // On/off floats without a keyword; their setters change the float alone.
    int FresnelAdd = Engine::Shader::PropertyToID("_FresnelAdd");
    int SubsurfaceUseMainLightColor = Engine::Shader::PropertyToID("_SubsurfaceUseMainLightColor");
    int UseHighGradientLerpBlend = Engine::Shader::PropertyToID("_UseHighGradientLerpBlend");
    int ZWrite = Engine::Shader::PropertyToID("_ZWrite");

    // Plain floats. Several accessors use other words for them: Glossiness, SpecularHardness and
    // SpecularRoughness hold what the class calls specular intensity, size and smoothness.
    int NormalTextureWeight = Engine::Shader::PropertyToID("_NormalTextureWeight");
    int MainTextureWeight = Engine::Shader::PropertyToID("_MainTextureWeight");
    int Cutoff = Engine::Shader::PropertyToID("_Cutoff");
    int LightInfluence = Engine::Shader::PropertyToID("_LightInfluence");
    int LightmapIntensity = Engine::Shader::PropertyToID("_LightmapIntensity");
    int ShadowIntensity = Engine::Shader::PropertyToID("_ShadowIntensity");
    int ShadowFadeDistance = Engine::Shader::PropertyToID("_ShadowFadeDistance");
    int Glossiness = Engine::Shader::PropertyToID("_Glossiness");
    int SpecularHardness = Engine::Shader::PropertyToID("_SpecularHardness");
    int SpecularRoughness = Engine::Shader::PropertyToID("_SpecularRoughness");
    int FresnelOpacity = Engine::Shader::PropertyToID("_FresnelOpacity");
    int FresnelRange = Engine::Shader::PropertyToID("_FresnelRange");
    int FresnelHardness = Engine::Shader::PropertyToID("_FresnelHardness");
    int SubsurfaceRadius = Engine::Shader::PropertyToID("_SubsurfaceRadius");
    int Metallic = Engine::Shader::PropertyToID("_Metallic");
    // The shader's own spelling.
    int SpecualrIntensity = Engine::Shader::PropertyToID("_SpecualrIntensity");
    int ReflectionBlur = Engine::Shader::PropertyToID("_ReflectionBlur");
    int DissolveAmount = Engine::Shader::PropertyToID("_DissolveAmount");
    int DissolveThreshold = Engine::Shader::PropertyToID("_DissolveThreshold");

    // Colours. The fourth component of FadeColor is also reachable by itself through the FadeAlpha
    // accessors.
    int BaseColor = Engine::Shader::PropertyToID("_BaseColor");
    int EmissionColor = Engine::Shader::PropertyToID("_EmissionColor");
    int ShadowColor = Engine::Shader::PropertyToID("_ShadowColor");
    int SpecularColor = Engine::Shader::PropertyToID("_SpecularColor");
    int GlossColor = Engine::Shader::PropertyToID("_GlossColor");
    int FresnelColor = Engine::Shader::PropertyToID("_FresnelColor");
    int SubsurfaceColor = Engine::Shader::PropertyToID("_SubsurfaceColor");
    int FadeColor = Engine::Shader::PropertyToID("_FadeColor");
    int CameraDistGradientColor = Engine::Shader::PropertyToID("_CameraDistGradientColor");
    int HightGradientColor = Engine::Shader::PropertyToID("_HightGradientColor");
    int ReflectionColor = Engine::Shader::PropertyToID("_ReflectionColor");
    int SmoothnessReflectionColor = Engine::Shader::PropertyToID("_SmoothnessReflectionColor");

    // Packed vectors, each holding several unrelated settings. CameraDistSettings keeps the local
    // fog's start, end and scale in its first three components, GlossTime uses two, and the other
    // two vectors use all four.
    int CameraDistSettings = Engine::Shader::PropertyToID("_CameraDistSettings");
    int GlossPosition = Engine::Shader::PropertyToID("_GlossPosition");
    int GlossTime = Engine::Shader::PropertyToID("_GlossTime");
    int HighGradientSettings = Engine::Shader::PropertyToID("_HighGradientSettings");

    // Enumerations kept as floats; the getters cast them back through int.
    int RenderingMode = Engine::Shader::PropertyToID("_RenderingMode");
    int TransparencyMode = Engine::Shader::PropertyToID("_TransparencyMode");
    int Cull = Engine::Shader::PropertyToID("_Cull");
    int ZTest = Engine::Shader::PropertyToID("_ZTest");
    int Axis = Engine::Shader::PropertyToID("_Axis");

    // The stencil settings exist twice. SetUseStencil zeroes the plain properties when it switches
    // off and refills them from the "_back" ones when it switches on, so the second set serves as
    // the memory.
    int StencilRef = Engine::Shader::PropertyToID("_StencilRef");
    int StencilRefBack = Engine::Shader::PropertyToID("_StencilRef_back");
    int StencilComp = Engine::Shader::PropertyToID("_StencilComp");
    int StencilCompBack = Engine::Shader::PropertyToID("_StencilComp_back");
    int StencilPass = Engine::Shader::PropertyToID("_StencilPass");
    int StencilPassBack = Engine::Shader::PropertyToID("_StencilPass_back");

    // The ramp's four points can live in one packed vector or in four separate floats.
    // GetLightRamp looks for the vector first.
    int ColorMapPoints = Engine::Shader::PropertyToID("_ColorMapPoints");
    int ColorMapColor[4] = {
        Engine::Shader::PropertyToID("_ColorMapColor01"), Engine::Shader::PropertyToID("_ColorMapColor02"),
        Engine::Shader::PropertyToID("_ColorMapColor03"), Engine::Shader::PropertyToID("_ColorMapColor04")};
    int ColorMapPoint[4] = {
        Engine::Shader::PropertyToID("_ColorMapPoint01"), Engine::Shader::PropertyToID("_ColorMapPoint02"),
        Engine::Shader::PropertyToID("_ColorMapPoint03"), Engine::Shader::PropertyToID("_ColorMapPoint04")};

    // The four factors of one blend state, written together by SetBlending: source and destination
    // for colour, then source and destination for alpha.
    int SrcBlend = Engine::Shader::PropertyToID("_SrcBlend");
    int DstBlend = Engine::Shader::PropertyToID("_DstBlend");
    int AlphaSrcBlend = Engine::Shader::PropertyToID("_AlphaSrcBlend");
    int AlphaDstBlend = Engine::Shader::PropertyToID("_AlphaDstBlend");
};

const CelshadraPropertyIds& Ids()
{
    // Built on the first call rather than at program start, so no property name is resolved before
    // something asks for an id. The language guarantees that a local static is initialised once
    // even when threads race to it.
    static const CelshadraPropertyIds ids;
    return ids;
}

// Named once, so that the calls that disable the keyword and the one that enables it cannot drift
// apart.
constexpr std::string_view PremultiplyKeyword = "_ALPHAPREMULTIPLY_ON";

} // namespace

// Accepts a null pointer; the error shows only when a method first goes through Target.
CelshadraMaterial::CelshadraMaterial(std::shared_ptr<Engine::Material> target) : _target(std::move(target)) {}

// Recognises the shader by a case-sensitive substring, so a name with a folder prefix or a variant
// suffix also matches. A null material, or one without a shader, answers false.
bool CelshadraMaterial::IsCelshadraMaterial(const Engine::Material* material)
{
    if (material == nullptr || !material->GetShader())
        return false;
    return material->GetShader()->GetName().find("Ultimate Celshadra") != std::string::npos;
}

// Copy-constructs a second Engine::Material and wraps that, so the result points to a different
// material object from this wrapper's. With nothing wrapped it throws, like the other users of
// Target.
CelshadraMaterial CelshadraMaterial::Clone() const
{
    return CelshadraMaterial(std::make_shared<Engine::Material>(Target()));
}

// The one gate to the wrapped material: a missing material becomes a std::logic_error instead of a
// null dereference. It is const yet returns a mutable reference, because the wrapper's constness
// covers the pointer and not the material behind it.
Engine::Material& CelshadraMaterial::Target() const
{
    if (!_target)
        throw std::logic_error("[CelshadraMaterial] No material is wrapped");
    return *_target;
}

// Asks the shader whether it declares the property, and answers false when the material has no
// shader. The guarded accessors rely on this to work with shaders that declare only some of the
// properties. An empty wrapper still throws here.
bool CelshadraMaterial::ShaderHas(int id) const
{
    const Engine::Material& material = Target();
    return material.GetShader() && material.GetShader()->HasProperty(id);
}

CelshadraMaterial::TexturePtr CelshadraMaterial::GuardedTexture(int id) const
{
    // Null can therefore mean that the shader has no such property, not only that no texture is
    // set.
    return ShaderHas(id) ? Target().GetTexture(id) : nullptr;
}

void CelshadraMaterial::SetGuardedTexture(int id, TexturePtr texture)
{
    // For a shader without the property the texture is dropped silently.
    if (ShaderHas(id))
        Target().SetTexture(id, std::move(texture));
}

// Decides by the float alone and does not consult the keyword. The cast truncates before
// comparing, so 1.0 and 1.5 read as on while 0.99 and 2.0 read as off. A property the shader lacks
// reads as off.
bool CelshadraMaterial::ToggleGetter(int id) const
{
    return ShaderHas(id) && static_cast<int>(Target().GetFloat(id)) == 1;
}

// Moves the float and the keyword together: the float is what ToggleGetter reads back, and the
// keyword is what the shader's compiled variants are chosen by. Changing only one would let the
// reported state and the drawn result disagree. The property is not checked first, so for a shader
// without it the getter goes on answering false after a switch-on.
void CelshadraMaterial::ToggleSetter(int id, std::string_view keyword, bool on)
{
    Engine::Material& material = Target();
    material.SetFloat(id, on ? 1.0f : 0.0f);
    material.SetKeyword(keyword, on);
}

// Reads one setting out of a packed vector. The index has to be 0 to 3 and is not checked here.
float CelshadraMaterial::Component(int id, int index) const
{
    return Target().GetVector(id)[index];
}

// Reads the whole vector, changes one component and writes it back, so the neighbours that share
// the property survive. Setting index 1 to 80 in (10, 50, 1, 0) stores (10, 80, 1, 0).
void CelshadraMaterial::SetComponent(int id, int index, float value)
{
    Engine::Material& material = Target();
    Engine::Vector4 v = material.GetVector(id);
    v[index] = value;
    material.SetVector(id, v);
}

// Textures.
CelshadraMaterial::TexturePtr CelshadraMaterial::GetBaseMap() const
{
    // The base, normal, ESM, custom light map and cube map accessors go through the shader check;
    // the remaining texture accessors talk to the material directly.
    return GuardedTexture(Ids().BaseMap);
}
void CelshadraMaterial::SetBaseMap(TexturePtr t)
{
    SetGuardedTexture(Ids().BaseMap, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetNormalMap() const
{
    return GuardedTexture(Ids().BumpMap);
}
void CelshadraMaterial::SetNormalMap(TexturePtr t)
{
    SetGuardedTexture(Ids().BumpMap, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetEmissionMap() const
{
    // No shader check here, so the answer for an undeclared property is whatever the material
    // gives. The gloss, light ramp, high gradient and dissolve textures are read the same way.
    return Target().GetTexture(Ids().EmissionMap);
}
void CelshadraMaterial::SetEmissionMap(TexturePtr t)
{
    Target().SetTexture(Ids().EmissionMap, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetGlossTexture() const
{
    return Target().GetTexture(Ids().Gloss);
}
void CelshadraMaterial::SetGlossTexture(TexturePtr t)
{
    Target().SetTexture(Ids().Gloss, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetESMTexture() const
{
    return GuardedTexture(Ids().EmissionSmoothnessMetallic);
}
void CelshadraMaterial::SetESMTexture(TexturePtr t)
{
    SetGuardedTexture(Ids().EmissionSmoothnessMetallic, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetCustomLightmapTexture() const
{
    return GuardedTexture(Ids().CustomLightMap);
}
void CelshadraMaterial::SetCustomLightmapTexture(TexturePtr t)
{
    SetGuardedTexture(Ids().CustomLightMap, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetLightRampTexture() const
{
    return Target().GetTexture(Ids().LightRampTex);
}
void CelshadraMaterial::SetLightRampTexture(TexturePtr t)
{
    Target().SetTexture(Ids().LightRampTex, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetHighGradientTexture() const
{
    return Target().GetTexture(Ids().HighGradientTex);
}
void CelshadraMaterial::SetHighGradientTexture(TexturePtr t)
{
    Target().SetTexture(Ids().HighGradientTex, std::move(t));
}
CelshadraMaterial::TexturePtr CelshadraMaterial::GetDissolveMap() const
{
    return Target().GetTexture(Ids().DissolveMap);
}
void CelshadraMaterial::SetDissolveMap(TexturePtr t)
{
    Target().SetTexture(Ids().DissolveMap, std::move(t));
}

CelshadraMaterial::TexturePtr CelshadraMaterial::GetReflectionsCustomCubeMap() const
{
    TexturePtr texture = GuardedTexture(Ids().CubeMap);
    // A texture of another dimension is reported and withheld, so a caller that gets a non-null
    // result can use it as a cube map. The error is logged on each call for as long as the wrong
    // texture stays in the slot.
    if (texture && texture->Dimension() != Engine::TextureDimension::Cube)
    {
        Engine::Log::Error("[CelshadraMaterial] '_CubeMap' of '{}' holds a texture that is not a cube map",
                           Target().GetName());
        return nullptr;
    }
    return texture;
}

void CelshadraMaterial::SetReflectionsCustomCubeMap(TexturePtr t)
{
    // The dimension is tested on reading, not here: a flat texture is stored and then refused by
    // the getter.
    SetGuardedTexture(Ids().CubeMap, std::move(t));
}

// Feature toggles with their keywords.
#define BIRDTOWN_CELSHADRA_TOGGLE(Name, Id, Keyword)                                                                   \
    bool CelshadraMaterial::Get##Name() const                                                                          \
    {                                                                                                                  \
        return ToggleGetter(Ids().Id);                                                                                 \
    }                                                                                                                  \
    void CelshadraMaterial::Set##Name(bool on)                                                                         \
    {                                                                                                                  \
        ToggleSetter(Ids().Id, Keyword, on);                                                                           \
    }

// Each line generates a getter and a setter from the public name, the Ids member and the keyword.
// SetEnableLocalFog(true), for example, writes 1 to _UseCameraDistanceGradient and enables
// CELSHADRA_USE_CAMERA_DISTANCE_GRADIENT. Keywords are matched as text, so unusual spellings such
// as HIGHT and TRIPLANNAR have to stay in step with the shader.
BIRDTOWN_CELSHADRA_TOGGLE(EnableAlphaClipping, AlphaTestToggle, "_ALPHATEST_ON")
BIRDTOWN_CELSHADRA_TOGGLE(EnableFadeShadows, UseFadeShadow, "CELSHADRA_USE_SHADOW_FADE")
BIRDTOWN_CELSHADRA_TOGGLE(EnableNormalMap, NormalMapToggle, "CELSHADRA_USE_NORMALMAP")
BIRDTOWN_CELSHADRA_TOGGLE(EnableLightRamp, UseLightRamp, "CELSHADRA_USE_LIGHT_RAMP")
BIRDTOWN_CELSHADRA_TOGGLE(EnableTextureLightRamp, UseLightRampTexture, "CELSHADRA_USE_LIGHT_RAMP_TEXTURE")
BIRDTOWN_CELSHADRA_TOGGLE(EnableLODCrossFade, UseLODCrossfade, "CELSHADRA_USE_CROSSFADE")
BIRDTOWN_CELSHADRA_TOGGLE(EnableSpecular, UseSpecular, "CELSHADRA_USE_SPECULAR")
BIRDTOWN_CELSHADRA_TOGGLE(EnableESM, UseESMMap, "CELSHADRA_USE_ESM")
BIRDTOWN_CELSHADRA_TOGGLE(EnableFresnel, UseFresnel, "CELSHADRA_USE_FRESNEL")
BIRDTOWN_CELSHADRA_TOGGLE(EnableHighGradient, UseHighGradient, "CELSHADRA_USE_HIGHT_GRADIENT")
BIRDTOWN_CELSHADRA_TOGGLE(EnableLocalFog, UseCameraDistanceGradient, "CELSHADRA_USE_CAMERA_DISTANCE_GRADIENT")
BIRDTOWN_CELSHADRA_TOGGLE(EnableColorFade, UseFade, "CELSHADRA_USE_FADE")
BIRDTOWN_CELSHADRA_TOGGLE(EnableEngineGlobalFogUsage, UseEngineGlobalFog, "CELSHADRA_USE_ENGINE_GLOBAL_FOG")
BIRDTOWN_CELSHADRA_TOGGLE(EnableSubsurfaceScattering, UseSubsurfaceScattering, "CELSHADRA_USE_SUBSURFACE_SCATTERING")
BIRDTOWN_CELSHADRA_TOGGLE(EnableLightMap, UseLightmap, "CELSHADRA_USE_LIGHTMAP")
BIRDTOWN_CELSHADRA_TOGGLE(EnableCustomLightMap, UseCustomLightMap, "CELSHADRA_USE_CUSTOM_LIGHTMAP")
BIRDTOWN_CELSHADRA_TOGGLE(EnableReflections, UseReflections, "CELSHADRA_USE_REFLECTIONS")
BIRDTOWN_CELSHADRA_TOGGLE(EnableReflectionProbes, UseReflectionProbes, "CELSHADRA_USE_REFLECTION_PROBES")
BIRDTOWN_CELSHADRA_TOGGLE(EnableDissolve, UseDissolve, "CELSHADRA_USE_DISSOLVE")
BIRDTOWN_CELSHADRA_TOGGLE(EnableTriplannarDissolve, UseDissolveTriplannar, "CELSHADRA_USE_DISSOLVE_TRIPLANNAR")
BIRDTOWN_CELSHADRA_TOGGLE(EnableReflectionCustomCubeMap, UseCustomCubeMap, "CELSHADRA_USE_REFL_CUSTOM_CM")
BIRDTOWN_CELSHADRA_TOGGLE(EnableOverlay, UseOverlay, "CELSHADRA_USE_OVERLAY")
BIRDTOWN_CELSHADRA_TOGGLE(EnableDetailMap, UseDetailNormal, "CELSHADRA_USE_DETAIL_NORMAL")
BIRDTOWN_CELSHADRA_TOGGLE(EnableAnimatedGloss, UseGloss, "CELSHADRA_USE_ANIMATED_GLOSS")

#undef BIRDTOWN_CELSHADRA_TOGGLE

// Toggles without keywords.
bool CelshadraMaterial::GetEnableFog() const
{
    // Reads the same float as GetEnableLocalFog but compares it exactly: a stored 1.5 is on there
    // and off here.
    return ShaderHas(Ids().UseCameraDistanceGradient) && Target().GetFloat(Ids().UseCameraDistanceGradient) == 1.0f;
}
void CelshadraMaterial::SetEnableFog(bool on)
{
    // Writes the float alone; the keyword that belongs to this property is moved by
    // SetEnableLocalFog.
    Target().SetFloat(Ids().UseCameraDistanceGradient, on ? 1.0f : 0.0f);
}
bool CelshadraMaterial::GetEnableFresnelAddBlend() const
{
    if (!ShaderHas(Ids().FresnelAdd))
        return false;
    // Read as the first component of a vector where the shader declares one; the setter writes a float.
    const Engine::Material& material = Target();
    const float first = material.HasVector(Ids().FresnelAdd) ? material.GetVector(Ids().FresnelAdd).x
                                                             : material.GetFloat(Ids().FresnelAdd);
    // Anything positive counts as on, so 0.5 is on here although ToggleGetter would call it off.
    return first > 0.0f;
}
void CelshadraMaterial::SetEnableFresnelAddBlend(bool on)
{
    Target().SetFloat(Ids().FresnelAdd, on ? 1.0f : 0.0f);
}
bool CelshadraMaterial::GetSubsurfaceUseMainLightColor() const
{
    // The same truncating test as ToggleGetter, but without asking whether the shader declares the
    // property.
    return static_cast<int>(Target().GetFloat(Ids().SubsurfaceUseMainLightColor)) == 1;
}
void CelshadraMaterial::SetSubsurfaceUseMainLightColor(bool on)
{
    Target().SetFloat(Ids().SubsurfaceUseMainLightColor, on ? 1.0f : 0.0f);
}
bool CelshadraMaterial::GetEnableHighGradientLerpBlend() const
{
    // ToggleGetter fits because it looks only at the float. The setter writes the float itself,
    // since ToggleSetter would need a keyword to go with it.
    return ToggleGetter(Ids().UseHighGradientLerpBlend);
}
void CelshadraMaterial::SetEnableHighGradientLerpBlend(bool on)
{
    Target().SetFloat(Ids().UseHighGradientLerpBlend, on ? 1.0f : 0.0f);
}
bool CelshadraMaterial::GetZWrite() const
{
    return Target().GetFloat(Ids().ZWrite) > 0.0f;
}
void CelshadraMaterial::SetZWrite(bool on)
{
    // The list overload of SetZWrite writes this same property, so a later SetRenderingMode with
    // Opaque or Transparent replaces the value chosen here.
    Target().SetFloat(Ids().ZWrite, on ? 1.0f : 0.0f);
}

// Floats.
#define BIRDTOWN_CELSHADRA_FLOAT(Name, Id)                                                                             \
    float CelshadraMaterial::Get##Name() const                                                                         \
    {                                                                                                                  \
        return Target().GetFloat(Ids().Id);                                                                            \
    }                                                                                                                  \
    void CelshadraMaterial::Set##Name(float value)                                                                     \
    {                                                                                                                  \
        Target().SetFloat(Ids().Id, value);                                                                            \
    }

// Direct pass-through to the material: values are neither clamped nor checked against the shader.
// The first argument is the public name and the second the Ids member, and they often differ;
// SetSpecularSize, for instance, writes _SpecularHardness.
BIRDTOWN_CELSHADRA_FLOAT(NormalMapWeight, NormalTextureWeight)
BIRDTOWN_CELSHADRA_FLOAT(AlphaCutoff, Cutoff)
BIRDTOWN_CELSHADRA_FLOAT(LightInfluence, LightInfluence)
BIRDTOWN_CELSHADRA_FLOAT(LightMapIntensity, LightmapIntensity)
BIRDTOWN_CELSHADRA_FLOAT(ShadowIntensity, ShadowIntensity)
BIRDTOWN_CELSHADRA_FLOAT(ShadowFadeDistance, ShadowFadeDistance)
BIRDTOWN_CELSHADRA_FLOAT(SpecularIntensity, Glossiness)
BIRDTOWN_CELSHADRA_FLOAT(SpecularSize, SpecularHardness)
BIRDTOWN_CELSHADRA_FLOAT(SpecularSmoothness, SpecularRoughness)
BIRDTOWN_CELSHADRA_FLOAT(FresnelOpacity, FresnelOpacity)
BIRDTOWN_CELSHADRA_FLOAT(FresnelRange, FresnelRange)
BIRDTOWN_CELSHADRA_FLOAT(FresnelHardness, FresnelHardness)
BIRDTOWN_CELSHADRA_FLOAT(SubsurfaceRadius, SubsurfaceRadius)
BIRDTOWN_CELSHADRA_FLOAT(ReflectionsMetallic, Metallic)
BIRDTOWN_CELSHADRA_FLOAT(ReflectionsSmoothness, SpecualrIntensity)
BIRDTOWN_CELSHADRA_FLOAT(ReflectionsRoughness, ReflectionBlur)
BIRDTOWN_CELSHADRA_FLOAT(DissolveAmount, DissolveAmount)
BIRDTOWN_CELSHADRA_FLOAT(DissolveThreshold, DissolveThreshold)

#undef BIRDTOWN_CELSHADRA_FLOAT

float CelshadraMaterial::GetMainTextureWeight() const
{
    // A shader without this property reports a weight of 0, which looks the same as a stored 0.
    return ShaderHas(Ids().MainTextureWeight) ? Target().GetFloat(Ids().MainTextureWeight) : 0.0f;
}
void CelshadraMaterial::SetMainTextureWeight(float value)
{
    if (ShaderHas(Ids().MainTextureWeight))
        Target().SetFloat(Ids().MainTextureWeight, value);
}
float CelshadraMaterial::GetDissolveScale() const
{
    // The setter gives both axes one value, so x alone is enough to read it back. If the axes were
    // scaled differently by other means, y goes unreported.
    return Target().GetTextureScale("_DissolveMap").x;
}
void CelshadraMaterial::SetDissolveScale(float value)
{
    // A value of 2 stores the scale (2, 2), which keeps the dissolve pattern's proportions.
    Target().SetTextureScale("_DissolveMap", {value, value});
}

// Colours.
#define BIRDTOWN_CELSHADRA_COLOR(Name, Id)                                                                             \
    Engine::Color CelshadraMaterial::Get##Name() const                                                                 \
    {                                                                                                                  \
        return Target().GetColor(Ids().Id);                                                                            \
    }                                                                                                                  \
    void CelshadraMaterial::Set##Name(const Engine::Color& value)                                                      \
    {                                                                                                                  \
        Target().SetColor(Ids().Id, value);                                                                            \
    }

// Each setter replaces the whole colour, alpha included. SetFadeColor therefore overwrites what
// SetFadeAlpha stored; to combine them, set the colour first and the alpha second.
BIRDTOWN_CELSHADRA_COLOR(Color, BaseColor)
BIRDTOWN_CELSHADRA_COLOR(EmissiveColor, EmissionColor)
BIRDTOWN_CELSHADRA_COLOR(SpecularColor, SpecularColor)
BIRDTOWN_CELSHADRA_COLOR(GlossColor, GlossColor)
BIRDTOWN_CELSHADRA_COLOR(FresnelColor, FresnelColor)
BIRDTOWN_CELSHADRA_COLOR(SubsurfaceColor, SubsurfaceColor)
BIRDTOWN_CELSHADRA_COLOR(FadeColor, FadeColor)
BIRDTOWN_CELSHADRA_COLOR(LocalFogColor, CameraDistGradientColor)
BIRDTOWN_CELSHADRA_COLOR(HighGradientColor, HightGradientColor)
BIRDTOWN_CELSHADRA_COLOR(ReflectionsMetallicColor, ReflectionColor)
BIRDTOWN_CELSHADRA_COLOR(ReflectionsSmoothnessColor, SmoothnessReflectionColor)

#undef BIRDTOWN_CELSHADRA_COLOR

Engine::Color CelshadraMaterial::GetShadowColor() const
{
    // White is the answer when the material holds no such value. The test uses HasVector although
    // the property is read as a colour.
    if (!Target().HasVector(Ids().ShadowColor))
        return {1.0f, 1.0f, 1.0f, 1.0f};
    return Target().GetColor(Ids().ShadowColor);
}
void CelshadraMaterial::SetShadowColor(const Engine::Color& value)
{
    Target().SetColor(Ids().ShadowColor, value);
}

// Packed components.
#define BIRDTOWN_CELSHADRA_COMPONENT(Name, Id, Index)                                                                  \
    float CelshadraMaterial::Get##Name() const                                                                         \
    {                                                                                                                  \
        return Component(Ids().Id, Index);                                                                             \
    }                                                                                                                  \
    void CelshadraMaterial::Set##Name(float value)                                                                     \
    {                                                                                                                  \
        SetComponent(Ids().Id, Index, value);                                                                          \
    }

// The last argument is the component's position in the packed vector. Two settings with the same
// Ids member and the same index would overwrite each other, so a new one needs a free position:
// CameraDistSettings has index 3 unused here, while GlossPosition and HighGradientSettings are
// full. FadeAlpha is the alpha of the FadeColor colour above.
BIRDTOWN_CELSHADRA_COMPONENT(LocalFogStart, CameraDistSettings, 0)
BIRDTOWN_CELSHADRA_COMPONENT(LocalFogEnd, CameraDistSettings, 1)
BIRDTOWN_CELSHADRA_COMPONENT(LocalFogScale, CameraDistSettings, 2)
BIRDTOWN_CELSHADRA_COMPONENT(GlossRotation, GlossPosition, 0)
BIRDTOWN_CELSHADRA_COMPONENT(GlossWidth, GlossPosition, 1)
BIRDTOWN_CELSHADRA_COMPONENT(GlossProgressFrom, GlossPosition, 2)
BIRDTOWN_CELSHADRA_COMPONENT(GlossProgressTo, GlossPosition, 3)
BIRDTOWN_CELSHADRA_COMPONENT(GlossTime, GlossTime, 0)
BIRDTOWN_CELSHADRA_COMPONENT(GlossDelay, GlossTime, 1)
BIRDTOWN_CELSHADRA_COMPONENT(HighGradientStart, HighGradientSettings, 0)
BIRDTOWN_CELSHADRA_COMPONENT(HighGradientEnd, HighGradientSettings, 1)
BIRDTOWN_CELSHADRA_COMPONENT(HighGradientOpacity, HighGradientSettings, 2)
BIRDTOWN_CELSHADRA_COMPONENT(HighGradientScale, HighGradientSettings, 3)
BIRDTOWN_CELSHADRA_COMPONENT(FadeAlpha, FadeColor, 3)

#undef BIRDTOWN_CELSHADRA_COMPONENT

// Render settings.
CelshadraRenderingMode CelshadraMaterial::GetRenderingMode() const
{
    // The float is truncated to int and cast, so 1.0 becomes Transparent. A number outside the
    // enumeration is passed on as it is rather than rejected, here and in the other enumeration
    // getters.
    return static_cast<CelshadraRenderingMode>(static_cast<int>(Target().GetFloat(Ids().RenderingMode)));
}
void CelshadraMaterial::SetRenderingModeValue(CelshadraRenderingMode mode)
{
    // Records the number only. Queue, depth writing, blending and the premultiply keyword stay as
    // they are; SetRenderingMode is the call that changes them along with it.
    Target().SetFloat(Ids().RenderingMode, static_cast<float>(mode));
}
TransparencyMode CelshadraMaterial::GetTransparencyMode() const
{
    return static_cast<TransparencyMode>(static_cast<int>(Target().GetFloat(Ids().TransparencyMode)));
}
void CelshadraMaterial::SetTransparencyModeValue(TransparencyMode mode)
{
    // Also just the stored number; the blend factors and the keyword that go with a mode are set
    // by SetTransparencyMode.
    Target().SetFloat(Ids().TransparencyMode, static_cast<float>(mode));
}
CelshadraCullMode CelshadraMaterial::GetRenderFace() const
{
    return static_cast<CelshadraCullMode>(static_cast<int>(Target().GetFloat(Ids().Cull)));
}
void CelshadraMaterial::SetRenderFace(CelshadraCullMode mode)
{
    // The enumeration names the faces that are drawn while the number is the renderer's cull mode,
    // so Back stores 1, which culls the front faces.
    Target().SetFloat(Ids().Cull, static_cast<float>(mode));
}
CompareFunction CelshadraMaterial::GetZTest() const
{
    return static_cast<CompareFunction>(static_cast<int>(Target().GetFloat(Ids().ZTest)));
}
void CelshadraMaterial::SetZTest(CompareFunction function)
{
    Target().SetFloat(Ids().ZTest, static_cast<float>(function));
}
HighGradientAxis CelshadraMaterial::GetHighGradientAxis() const
{
    return static_cast<HighGradientAxis>(static_cast<int>(Target().GetFloat(Ids().Axis)));
}
void CelshadraMaterial::SetHighGradientAxis(HighGradientAxis axis)
{
    // Y is stored as 0 and X as 1, so the number must not be used as a vector component index.
    Target().SetFloat(Ids().Axis, static_cast<float>(axis));
}
int CelshadraMaterial::GetRenderOrder() const
{
    return Target().RenderQueue();
}
void CelshadraMaterial::SetRenderOrder(int queue)
{
    // SetRenderingMode assigns a queue of its own for both of its modes, so a custom order has to
    // be set after it.
    Target().SetRenderQueue(queue);
}

// Stencil.
bool CelshadraMaterial::GetUseStencil() const
{
    // Held as an integer, unlike the float toggles; any positive value is on.
    return Target().GetInt(Engine::Shader::PropertyToID("_UseStencil")) > 0;
}

// Switches the stencil by moving values between the two property sets. With a reference of 5
// stored through SetStencilReference, switching off leaves 0 in _StencilRef and 5 in
// _StencilRef_back, and switching on again brings the 5 back.
void CelshadraMaterial::SetUseStencil(bool on)
{
    Engine::Material& material = Target();
    material.SetInt("_UseStencil", on ? 1 : 0);
    if (on)
    {
        // The saved set wins: a value that was written only to the plain properties is lost at
        // this point.
        material.SetFloat(Ids().StencilRef, material.GetFloat(Ids().StencilRefBack));
        material.SetFloat(Ids().StencilComp, material.GetFloat(Ids().StencilCompBack));
        material.SetFloat(Ids().StencilPass, material.GetFloat(Ids().StencilPassBack));
    }
    else
    {
        // Only the plain properties are cleared. Zeroing the "_back" ones too would leave nothing
        // to restore at the next switch-on.
        material.SetFloat(Ids().StencilRef, 0.0f);
        material.SetFloat(Ids().StencilComp, 0.0f);
        material.SetFloat(Ids().StencilPass, 0.0f);
    }
}

float CelshadraMaterial::GetStencilReference() const
{
    // Reads the plain property, so right after SetUseStencil(false) this is 0 even though the
    // saved reference still exists.
    return Target().GetFloat(Ids().StencilRef);
}
void CelshadraMaterial::SetStencilReference(float value)
{
    // Both sets are written, so that the new reference survives switching the stencil off and on.
    Target().SetFloat(Ids().StencilRef, value);
    Target().SetFloat(Ids().StencilRefBack, value);
}
CompareFunction CelshadraMaterial::GetStencilCompareOp() const
{
    return static_cast<CompareFunction>(static_cast<int>(Target().GetFloat(Ids().StencilComp)));
}
void CelshadraMaterial::SetStencilCompareOp(CompareFunction function)
{
    // Written twice for the same reason as the reference; the pass operation follows suit.
    Target().SetFloat(Ids().StencilComp, static_cast<float>(function));
    Target().SetFloat(Ids().StencilCompBack, static_cast<float>(function));
}
StencilOp CelshadraMaterial::GetStencilPassOp() const
{
    return static_cast<StencilOp>(static_cast<int>(Target().GetFloat(Ids().StencilPass)));
}
void CelshadraMaterial::SetStencilPassOp(StencilOp op)
{
    Target().SetFloat(Ids().StencilPass, static_cast<float>(op));
    Target().SetFloat(Ids().StencilPassBack, static_cast<float>(op));
}

// Light ramp.
CelshadraLightRamp CelshadraMaterial::GetLightRamp() const
{
    const Engine::Material& material = Target();
    CelshadraLightRamp ramp;
    ramp.rampColor1 = material.GetColor(Ids().ColorMapColor[0]);
    ramp.rampColor2 = material.GetColor(Ids().ColorMapColor[1]);
    ramp.rampColor3 = material.GetColor(Ids().ColorMapColor[2]);
    ramp.rampColor4 = material.GetColor(Ids().ColorMapColor[3]);
    // When the material holds the packed vector it takes precedence, with x to w giving points 1
    // to 4 in order. The separate floats are read only in its absence.
    if (material.HasVector(Ids().ColorMapPoints))
    {
        const Engine::Vector4 points = material.GetVector(Ids().ColorMapPoints);
        ramp.pointValue1 = points.x;
        ramp.pointValue2 = points.y;
        ramp.pointValue3 = points.z;
        ramp.pointValue4 = points.w;
    }
    else
    {
        ramp.pointValue1 = material.GetFloat(Ids().ColorMapPoint[0]);
        ramp.pointValue2 = material.GetFloat(Ids().ColorMapPoint[1]);
        ramp.pointValue3 = material.GetFloat(Ids().ColorMapPoint[2]);
        ramp.pointValue4 = material.GetFloat(Ids().ColorMapPoint[3]);
    }
    return ramp;
}

void CelshadraMaterial::SetLightRamp(const CelshadraLightRamp& ramp)
{
    Engine::Material& material = Target();
    material.SetColor(Ids().ColorMapColor[0], ramp.rampColor1);
    material.SetColor(Ids().ColorMapColor[1], ramp.rampColor2);
    material.SetColor(Ids().ColorMapColor[2], ramp.rampColor3);
    material.SetColor(Ids().ColorMapColor[3], ramp.rampColor4);
    material.SetFloat(Ids().ColorMapPoint[0], ramp.pointValue1);
    material.SetFloat(Ids().ColorMapPoint[1], ramp.pointValue2);
    material.SetFloat(Ids().ColorMapPoint[2], ramp.pointValue3);
    material.SetFloat(Ids().ColorMapPoint[3], ramp.pointValue4);
}

// Methods.
void CelshadraMaterial::SetMainTextureOffset(float x, float y)
{
    Target().SetTextureOffset("_BaseMap", {x, y});
}

void CelshadraMaterial::SetRenderingMode(CelshadraRenderingMode mode)
{
    // Wraps the one material in a list for the static overload. Passing Off does not mean
    // unblended for a transparent material, since the overload turns it into Alpha. An earlier
    // Additive or Multiply choice is therefore replaced, and SetTransparencyMode has to be called
    // afterwards to select one.
    Engine::Material* materials[] = {&Target()};
    SetRenderingMode(mode, TransparencyMode::Off, materials);
}

void CelshadraMaterial::SetTransparencyMode(TransparencyMode mode)
{
    // Changes blending, the premultiply keyword and the stored mode only. Queue and depth writing
    // stay with whatever SetRenderingMode last chose.
    Engine::Material* materials[] = {&Target()};
    SetTransparencyMode(mode, materials);
}

// Makes queue, depth writing, blending, keyword and stored numbers agree for each material in the
// list. The transparency mode is first adjusted to suit the rendering mode: Transparent with Off
// ends up as Alpha, and Opaque with Additive ends up as Off. A mode that is neither leaves queue
// and depth writing alone and uses the transparency mode as given.
void CelshadraMaterial::SetRenderingMode(CelshadraRenderingMode mode, TransparencyMode transparencyMode,
                                         MaterialList materials)
{
    if (mode == CelshadraRenderingMode::Transparent)
    {
        // Transparent surfaces have to be drawn after the opaque ones they blend with. They do not
        // write depth, since that would hide other transparent surfaces behind them that are drawn
        // later.
        SetRenderQueue(Engine::Shader::QueueTransparent, materials);
        SetZWrite(false, materials);
        // Off blends with One and Zero, which overwrites the background and would make the
        // material look solid in the transparent queue.
        if (transparencyMode == TransparencyMode::Off)
            transparencyMode = TransparencyMode::Alpha;
    }
    else if (mode == CelshadraRenderingMode::Opaque)
    {
        // Opaque surfaces go to the geometry queue and write depth, so that later draws are hidden
        // behind them. The caller's transparency mode is discarded.
        SetRenderQueue(Engine::Shader::QueueGeometry, materials);
        SetZWrite(true, materials);
        transparencyMode = TransparencyMode::Off;
    }
    IterateMaterials([](Engine::Material& m) { m.DisableKeyword(PremultiplyKeyword); }, materials);
    IterateMaterials([mode](Engine::Material& m) { m.SetFloat(Ids().RenderingMode, static_cast<float>(mode)); },
                     materials);
    // Has to come after the adjustment above, because this call derives the blend factors from the
    // mode and stores the number that GetTransparencyMode returns.
    SetTransparencyMode(transparencyMode, materials);
}

// Translates a mode into blend factors, the premultiply keyword and the stored number. The blended
// colour is source * source factor + destination * destination factor, and alpha is combined the
// same way with its own pair of factors.
void CelshadraMaterial::SetTransparencyMode(TransparencyMode mode, MaterialList materials)
{
    // Cleared for every mode first, so that going from Premultiply to Alpha does not leave the
    // keyword behind; the modes that want it get it back below.
    IterateMaterials([](Engine::Material& m) { m.DisableKeyword(PremultiplyKeyword); }, materials);
    // Starts as true and is cleared by the modes that do without it, which leaves the keyword on
    // for Premultiply, Additive and Multiply. A new case has to clear it if it does not want the
    // keyword.
    bool premultiply = true;
    switch (mode)
    {
    case TransparencyMode::Off:
        // Source times one plus destination times zero: the surface simply replaces what was
        // there.
        SetBlending(BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero, materials);
        premultiply = false;
        break;
    case TransparencyMode::Alpha:
        // A source of 0.8 with alpha 0.25 over 0.4 gives 0.8 * 0.25 + 0.4 * 0.75 = 0.5. Alpha uses
        // One as its source factor, so over a destination alpha of 1 it comes to 0.25 + 0.75 = 1
        // and an opaque target stays opaque.
        SetBlending(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::One,
                    BlendFactor::OneMinusSrcAlpha, materials);
        premultiply = false;
        break;
    case TransparencyMode::Premultiply:
        // The source is not scaled by the blend, so its colour must already carry its alpha. The
        // colour 0.8 at alpha 0.25 arrives as 0.2, and 0.2 + 0.4 * 0.75 = 0.5 matches the Alpha
        // result.
        SetBlending(BlendFactor::One, BlendFactor::OneMinusSrcAlpha, BlendFactor::One, BlendFactor::OneMinusSrcAlpha,
                    materials);
        break;
    case TransparencyMode::Additive:
        // The destination colour is kept whole and the source added to it, so 0.2 over 0.4 gives
        // 0.6 and the surface can only brighten. Alpha is still combined as in the Alpha mode.
        SetBlending(BlendFactor::One, BlendFactor::One, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, materials);
        break;
    case TransparencyMode::Multiply:
        // The source is multiplied by the destination and nothing else is added: 0.5 over 0.4
        // gives 0.2, and white leaves the background colour unchanged.
        SetBlending(BlendFactor::DstColor, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero, materials);
        break;
    default:
        // An unknown number keeps the blend factors the materials already had, but it is still
        // stored below and the keyword stays off.
        premultiply = false;
        break;
    }
    if (premultiply)
        IterateMaterials([](Engine::Material& m) { m.EnableKeyword(PremultiplyKeyword); }, materials);
    IterateMaterials([mode](Engine::Material& m) { m.SetFloat(Ids().TransparencyMode, static_cast<float>(mode)); },
                     materials);
}

void CelshadraMaterial::SetBlending(BlendFactor src, BlendFactor dst, BlendFactor alphaSrc, BlendFactor alphaDst,
                                    MaterialList materials)
{
    // Ties each factor to its property so that one loop can write them all. The renderer's blend
    // numbers are stored as floats; OneMinusSrcAlpha, for example, is written as 10.
    const std::pair<int, BlendFactor> writes[] = {
        {Ids().SrcBlend, src}, {Ids().DstBlend, dst}, {Ids().AlphaSrcBlend, alphaSrc}, {Ids().AlphaDstBlend, alphaDst}};
    for (const auto& write : writes)
    {
        const int id = write.first;
        const float factor = static_cast<float>(write.second);
        IterateMaterials([id, factor](Engine::Material& m) { m.SetFloat(id, factor); }, materials);
    }
}

void CelshadraMaterial::SetZWrite(bool enable, MaterialList materials)
{
    // The same property and the same 0 or 1 as the single-material setter, applied to the list.
    IterateMaterials([enable](Engine::Material& m) { m.SetFloat(Ids().ZWrite, enable ? 1.0f : 0.0f); }, materials);
}

void CelshadraMaterial::SetRenderQueue(int queue, MaterialList materials)
{
    IterateMaterials([queue](Engine::Material& m) { m.SetRenderQueue(queue); }, materials);
}

// Runs the action at once on each entry in list order. Null entries are skipped, so a list may
// have gaps, and an empty list does nothing. A material listed twice is visited twice, which does
// not change the result for the actions here because each one stores a fixed value or sets a
// keyword to a fixed state.
void CelshadraMaterial::IterateMaterials(const std::function<void(Engine::Material&)>& action, MaterialList materials)
{
    for (Engine::Material* material : materials)
        if (material != nullptr)
            action(*material);
}

} // namespace VLM::UltimateCelshadra
