#include "include/Common.glsl"

uniform vec4 _TintColor;
uniform float _AnimationSpeed;
uniform float _ActivateTime;
uniform float _ActivateState;

out vec4 o_Color;

void main()
{
    float k = clamp((_Time.y - _ActivateTime) * _AnimationSpeed, 0.0, 1.0);
    float fade = _ActivateState > 0.5 ? k : 1.0 - k;
    o_Color = vec4(_TintColor.rgb, _TintColor.a * fade);
}
