// Depth only, into the main light's shadow map: the caster's position and nothing else.
#include "include/Common.glsl"

void main()
{
    gl_Position = _MatrixVP * ObjectToWorldPosition(a_Position);
}
