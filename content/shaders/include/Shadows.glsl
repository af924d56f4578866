// The main light's shadow maps as the renderer sets them for each camera (RenderContext::
// SetMainLightShadows): one of the casters that moved since the last frame, one of those that did
// not; and the renderer's per-draw switch for renderers that take no shadows.

uniform highp sampler2DShadow _MainLightShadowmap;
uniform mat4 _MainLightShadowMatrix;
uniform vec4 _MainLightShadowParams; // on, texel size (texture units), normal offset (metres), taps
uniform highp sampler2DShadow _MainLightStillShadowmap;
uniform mat4 _MainLightStillShadowMatrix;
uniform vec4 _MainLightStillShadowParams;
uniform float _ReceiveShadows;

// How much of the main light one map lets through to a point: 1 lit, 0 in shadow. Four taps half a
// texel apart, each comparing the four nearest texels, soften the edges; outside the map is lit.
float ShadowMapLight(highp sampler2DShadow map, mat4 worldToMap, vec4 params, vec3 worldPosition, vec3 worldNormal)
{
    if (params.x < 0.5)
        return 1.0;
    vec3 p = (worldToMap * vec4(worldPosition + worldNormal * params.z, 1.0)).xyz;
    if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0))))
        return 1.0;
    if (params.w < 2.0)
        return texture(map, p);
    float d = params.y * 0.5;
    return 0.25 * (texture(map, p + vec3(-d, -d, 0.0)) + texture(map, p + vec3(d, -d, 0.0)) +
                   texture(map, p + vec3(-d, d, 0.0)) + texture(map, p + vec3(d, d, 0.0)));
}

float MainLightShadow(vec3 worldPosition, vec3 worldNormal)
{
    if (_ReceiveShadows < 0.5)
        return 1.0;
    return min(ShadowMapLight(_MainLightShadowmap, _MainLightShadowMatrix, _MainLightShadowParams, worldPosition,
                              worldNormal),
               ShadowMapLight(_MainLightStillShadowmap, _MainLightStillShadowMatrix, _MainLightStillShadowParams,
                              worldPosition, worldNormal));
}
