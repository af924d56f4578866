// Slot s arrives as red (s AND 255) / 255 and green (s >> 8) / 255 and is written as s + 1 the same way,
// so the cleared background (0) never reads as slot 0; the colour search subtracts the one again.
flat in vec2 v_Slot;
out vec4 o_Color;

void main()
{
    ivec2 bytes = ivec2(v_Slot * 255.0 + 0.5);
    int id = bytes.x + bytes.y * 256 + 1;
    o_Color = vec4(float(id & 255) / 255.0, float(id >> 8) / 255.0, 0.0, 1.0);
}
