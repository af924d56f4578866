// stb_image compiled into the PNG fuzzer, where it takes the place of the system's libstb for Texture2D: that
// library is built without the fuzzer's coverage and address checks, so its decoder would run unseen. Same header
// as the game is built against, so the same code.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
