#include "include/Common.glsl"

out vec4 o_Color;

void main()
{
    o_Color = vec4(0.0);
}
