// The rectangle packer's implementation lives in this one translation unit.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
