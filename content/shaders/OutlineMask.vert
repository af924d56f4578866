#include "include/Common.glsl"

void main()
{
    gl_Position = _MatrixVP * ObjectToWorldPosition(a_Position);
}
