// Slot s arrives as red s / 255 and is written as s + 1, so the cleared background (red 0) never reads as
// slot 0; the colour search subtracts the one again.
flat in float v_SlotRed;
out vec4 o_Color;

void main()
{
    o_Color = vec4(v_SlotRed + 1.0 / 255.0, 0.0, 0.0, 1.0);
}
