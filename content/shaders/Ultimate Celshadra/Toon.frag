#include "include/Common.glsl"
#include "include/Shadows.glsl"

// Lit's inputs and shadows, with the light stepped into bands instead of a smooth falloff.
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform float _MainTextureWeight;
uniform vec4 _EmissionColor;
uniform float _GlowWeight;
uniform float _LightInfluence;
uniform vec4 _ShadowColor;
uniform float _ShadowIntensity;
uniform float _ShadowFadeDistance;
uniform vec4 _ColorMapColor01;
uniform vec4 _ColorMapColor02;
uniform vec4 _ColorMapColor03;
uniform vec4 _ColorMapColor04;
uniform float _ColorMapPoint01;
uniform float _ColorMapPoint02;
uniform float _ColorMapPoint03;
uniform float _ColorMapPoint04;
uniform vec4 _SpecularColor;
uniform float _Glossiness;
uniform float _SpecularHardness;
uniform float _SpecularRoughness;
uniform vec4 _FresnelColor;
uniform float _FresnelOpacity;
uniform float _FresnelRange;
uniform float _FresnelHardness;
uniform vec4 _FadeColor;
uniform float _Cutoff;
uniform float _Metallic;
uniform vec4 _ReflectionColor;
uniform sampler2D _PlanarReflectionTexture;
// An actor's skin paint (bruises and the like), white where nothing is painted. Red and blue tint the
// skin; green is left whole by the painters, and the tint's green follows the darker of the two.
uniform sampler2D _SkinPaintMap;

in vec3 v_WorldPosition;
in vec3 v_WorldNormal;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;

#ifdef BATCHER_DRAW_INSTANCED
// One light-probe sample per merged element, packed for a direct evaluation (SHData on the CPU side).
struct BatchedInstanceSH
{
    vec4 SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC;
};
layout(std430, binding = 0) readonly buffer _BatchedInstancesData
{
    BatchedInstanceSH _BatchedInstances[];
};
flat in int v_BatchedInstance;

vec3 BatchedInstanceLight(vec3 n)
{
    BatchedInstanceSH sh = _BatchedInstances[v_BatchedInstance];
    vec4 linear = vec4(n, 1.0);
    vec4 quadratic = n.xyzz * n.yzzx;
    float last = n.x * n.x - n.y * n.y;
    return max(vec3(dot(sh.SHAr, linear), dot(sh.SHAg, linear), dot(sh.SHAb, linear)) +
                   vec3(dot(sh.SHBr, quadratic), dot(sh.SHBg, quadratic), dot(sh.SHBb, quadratic)) +
                   sh.SHC.rgb * last,
               vec3(0.0));
}
#endif

// How much of the main light reaches the surface, 0..1, in the material's bands.
vec3 ToonLight(float lambert)
{
#ifdef CELSHADRA_USE_LIGHT_RAMP
    vec3 band = _ColorMapColor01.rgb;
    band = mix(band, _ColorMapColor02.rgb, step(_ColorMapPoint02, lambert));
    band = mix(band, _ColorMapColor03.rgb, step(_ColorMapPoint03, lambert));
    band = mix(band, _ColorMapColor04.rgb, step(_ColorMapPoint04, lambert));
    return band;
#else
    // One soft-edged step: lit or in shade.
    return vec3(smoothstep(0.0, 0.08, lambert));
#endif
}

void main()
{
    vec4 texel = mix(vec4(1.0), texture(_BaseMap, v_Uv), _MainTextureWeight);
    vec4 albedo = texel * _BaseColor * v_Color;
    vec4 paint = texture(_SkinPaintMap, v_Uv);
    albedo.rgb *= vec3(paint.r, min(paint.r, paint.b), paint.b);
#ifdef _ALPHATEST_ON
    if (albedo.a < _Cutoff)
        discard;
#endif
    vec3 n = normalize(v_WorldNormal);
    vec3 l = normalize(_MainLightDirection);
    float lambert = max(dot(n, l), 0.0);
    // The bands come from the surface's turn to the sun; shadows then dim them as they fall, so a soft shadow
    // edge stays soft.
    float shadow = 1.0;
    if (lambert > 0.0)
    {
        shadow = MainLightShadow(v_WorldPosition, n);
#ifdef CELSHADRA_USE_SHADOW_FADE
        float d = length(v_WorldPosition - _WorldSpaceCameraPos);
        shadow = mix(shadow, 1.0, clamp(d / max(_ShadowFadeDistance, 0.001), 0.0, 1.0));
#endif
    }
    vec3 light = ToonLight(lambert) * mix(1.0, shadow, _ShadowIntensity) * _LightInfluence;
    // Shade takes the shadow colour rather than going dark, as cel shading does.
    vec3 shade = mix(vec3(1.0), _ShadowColor.rgb, _ShadowIntensity);
#ifdef BATCHER_DRAW_INSTANCED
    // The element's own probe sample takes the place of the flat ambient.
    vec3 ambient = BatchedInstanceLight(n);
#else
    vec3 ambient = _AmbientColor.rgb;
#endif
    vec3 lit = albedo.rgb * (ambient * shade + _MainLightColor.rgb * light);

    vec3 v = normalize(_WorldSpaceCameraPos - v_WorldPosition);
#ifdef CELSHADRA_USE_SPECULAR
    vec3 h = normalize(l + v);
    float spot = pow(max(dot(n, h), 0.0), mix(8.0, 256.0, _SpecularHardness));
    lit += _SpecularColor.rgb * _Glossiness * smoothstep(0.5 - _SpecularRoughness, 0.5 + _SpecularRoughness, spot) *
           step(0.0001, lambert) * shadow;
#endif
#ifdef CELSHADRA_USE_FRESNEL
    float rim = 1.0 - max(dot(n, v), 0.0);
    lit += _FresnelColor.rgb * _FresnelOpacity *
           smoothstep(_FresnelRange - _FresnelHardness, _FresnelRange + _FresnelHardness, rim);
#endif
#ifdef CELSHADRA_USE_REFLECTIONS
    // The mirror image rendered for this frame, looked up where this pixel is on the screen.
    vec2 screenUv = gl_FragCoord.xy / _ScreenParams.xy;
    vec3 mirrored = texture(_PlanarReflectionTexture, screenUv).rgb * _ReflectionColor.rgb;
    lit = mix(lit, mirrored, clamp(_Metallic, 0.0, 1.0));
#endif
#ifdef _EMISSION
    lit += _EmissionColor.rgb;
#endif
    lit += albedo.rgb * _GlowWeight;
#ifdef CELSHADRA_USE_FADE
    lit = mix(lit, _FadeColor.rgb, _FadeColor.a);
#endif
    float alpha = albedo.a;
#ifdef _ALPHAPREMULTIPLY_ON
    lit *= alpha;
#endif
    o_Color = vec4(ApplyFog(lit, v_WorldPosition), alpha);
}
