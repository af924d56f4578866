#include "include/Common.glsl"

// The tube's texture coordinate: around the outline in x, from the nozzle (0) to the end (1) in y.
out vec2 v_Uv;

void main()
{
    v_Uv = a_TexCoord0.xy;
    gl_Position = _MatrixVP * ObjectToWorldPosition(a_Position);
}
