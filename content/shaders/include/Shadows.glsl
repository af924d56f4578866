// The main light's shadow map as the renderer sets it for each camera (RenderContext::
// SetMainLightShadows), and the renderer's per-draw switch for renderers that take no shadows.

uniform highp sampler2DShadow _MainLightShadowmap;
uniform mat4 _MainLightShadowMatrix;
uniform vec4 _MainLightShadowParams; // on, texel size (texture units), normal offset (metres), taps
uniform float _ReceiveShadows;

// How much of the main light reaches a point: 1 lit, 0 in shadow. Four taps half a texel apart,
// each comparing the four nearest texels, soften the edges; outside the map is lit.
float MainLightShadow(vec3 worldPosition, vec3 worldNormal)
{
    if (_MainLightShadowParams.x < 0.5 || _ReceiveShadows < 0.5)
        return 1.0;
    vec3 p = (_MainLightShadowMatrix * vec4(worldPosition + worldNormal * _MainLightShadowParams.z, 1.0)).xyz;
    if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0))))
        return 1.0;
    if (_MainLightShadowParams.w < 2.0)
        return texture(_MainLightShadowmap, p);
    float d = _MainLightShadowParams.y * 0.5;
    return 0.25 * (texture(_MainLightShadowmap, p + vec3(-d, -d, 0.0)) + texture(_MainLightShadowmap, p + vec3(d, -d, 0.0)) +
                   texture(_MainLightShadowmap, p + vec3(-d, d, 0.0)) + texture(_MainLightShadowmap, p + vec3(d, d, 0.0)));
}
