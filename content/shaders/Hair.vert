#include "include/Common.glsl"

// Hair as a shell over the head: each vertex stands out along its normal by the length its mask gives
// (red: 0 bald, 1 full), is kept outside the head's capsule and trails the head's motion a little.
uniform sampler2D _Mask1;
uniform float _HairThickness;
uniform vec4 _HairCapsulePoint;
uniform vec4 _HairCapsuleAxis;
uniform vec4 _HairCapsuleInverse;
uniform float _HairCapsuleHeight;
uniform float _HairCapsuleRadius;
uniform vec4 _HairShakeOffset;

out vec3 v_WorldPosition;
out vec3 v_WorldNormal;
out vec2 v_Uv;
out float v_Length;

void main()
{
    float len = textureLod(_Mask1, a_TexCoord0.xy, 0.0).r;
    vec3 p = a_Position + a_Normal * (_HairThickness * len);
    if (_HairCapsuleRadius > 0.0)
    {
        vec3 axis = normalize(_HairCapsuleAxis.xyz + vec3(0.0, 1e-6, 0.0));
        vec3 rel = (p - _HairCapsulePoint.xyz) * _HairCapsuleInverse.xyz;
        float h = clamp(dot(rel, axis), -0.5 * _HairCapsuleHeight, 0.5 * _HairCapsuleHeight);
        vec3 out_ = rel - axis * h;
        float d = length(out_);
        if (d > 1e-5 && d < _HairCapsuleRadius)
            p += (out_ / d) * (_HairCapsuleRadius - d);
    }
    p -= _HairShakeOffset.xyz * (0.01 * len);
    vec4 world = ObjectToWorldPosition(p);
    v_WorldPosition = world.xyz;
    v_WorldNormal = ObjectToWorldNormal(a_Normal);
    v_Uv = a_TexCoord0.xy;
    v_Length = len;
    gl_Position = _MatrixVP * world;
}
