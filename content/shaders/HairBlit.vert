// A full-screen pass over a hair texture: each fragment is one texel of the target.
layout(location = 0) in vec3 a_Position;
out vec2 v_Uv;

void main()
{
    v_Uv = a_Position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
