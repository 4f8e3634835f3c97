/*
 * Turns the packed blend code into SDL blend modes. ComposeBlend builds an exact custom mode from
 * the three bytes and reports through ok whether each byte had an SDL counterpart; NearestBuiltIn
 * picks a stock mode for renderers that accept only those.
 */
#include "platform/sdl/SdlBlend.h"

namespace platform::sdl {
namespace {

SDL_BlendFactor Factor(uint32_t index, bool& ok) {
    switch (index) {
    case 0: return SDL_BLENDFACTOR_ZERO;
    case 1: return SDL_BLENDFACTOR_ONE;
    case 2: return SDL_BLENDFACTOR_SRC_COLOR;
    case 3: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case 4: return SDL_BLENDFACTOR_SRC_ALPHA;
    case 5: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case 6: return SDL_BLENDFACTOR_DST_ALPHA;
    case 7: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case 8: return SDL_BLENDFACTOR_DST_COLOR;
    case 9: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default: ok = false; return SDL_BLENDFACTOR_ONE; // saturated source alpha has no SDL form
    }
}

SDL_BlendOperation Operation(uint32_t index, bool& ok) {
    switch (index) {
    case 0: return SDL_BLENDOPERATION_ADD;
    case 1: return SDL_BLENDOPERATION_REV_SUBTRACT;
    case 2: return SDL_BLENDOPERATION_SUBTRACT;
    case 3: return SDL_BLENDOPERATION_MINIMUM;
    case 4: return SDL_BLENDOPERATION_MAXIMUM;
    default: ok = false; return SDL_BLENDOPERATION_ADD;
    }
}

} // namespace

SDL_BlendMode ComposeBlend(uint32_t fx, bool& ok) {
    ok = true;
    // Two codes map to built-in modes. 1 is source ONE over destination ZERO, a plain copy. 0x0504
    // is SRC_ALPHA over ONE_MINUS_SRC_ALPHA, added.
    if (fx == 1) return SDL_BLENDMODE_NONE;
    if (fx == 0x0504) return SDL_BLENDMODE_BLEND;
    // The lookups only ever clear ok, so one unknown byte marks the whole code inexact while the
    // other two still map.
    const SDL_BlendFactor src = Factor(fx & 0xFF, ok);
    const SDL_BlendFactor dst = Factor((fx >> 8) & 0xFF, ok);
    const SDL_BlendOperation op = Operation((fx >> 16) & 0xFF, ok);
    // Alpha keeps ordinary blending so the frame buffer stays opaque.
    return SDL_ComposeCustomBlendMode(src, dst, op, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode NearestBuiltIn(uint32_t fx) {
    const uint32_t src = fx & 0xFF, dst = (fx >> 8) & 0xFF, op = (fx >> 16) & 0xFF;
    // The tests run from most specific to least. For example, 0x0108 (source DST_COLOR,
    // destination ONE, add) misses this line and becomes SDL_BLENDMODE_ADD on the next; a code
    // that matches no test falls back to alpha blending.
    if (fx == 1 || (src == 1 && dst == 0)) return SDL_BLENDMODE_NONE;
    if (op == 0 && dst == 1) return SDL_BLENDMODE_ADD;
    // DST_COLOR over ZERO and ZERO over SRC_COLOR both multiply source by destination, which is
    // what MOD does.
    if (op == 0 && ((src == 8 && dst == 0) || (src == 0 && dst == 2))) return SDL_BLENDMODE_MOD;
    if (op == 0 && src == 8 && dst == 5) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND;
}

} // namespace platform::sdl
