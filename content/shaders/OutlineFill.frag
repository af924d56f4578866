#include "include/Common.glsl"

uniform vec4 _OutlineColor;
uniform float _AnimationSpeed;
uniform float _ActivateTime;
uniform float _ActivateState;

out vec4 o_Color;

void main()
{
    // Fades in after activation, out after deactivation, at _AnimationSpeed per second.
    float k = clamp((_Time.y - _ActivateTime) * _AnimationSpeed, 0.0, 1.0);
    float fade = _ActivateState > 0.5 ? k : 1.0 - k;
    o_Color = vec4(_OutlineColor.rgb, _OutlineColor.a * fade);
}
