#pragma once
#include <cstdint>

namespace platform {

// Rectangle copies between 32-bit pixel buffers (0xAARRGGBB, alpha in the top byte), for a
// software renderer: the loops SDL's software renderer takes for tinted or semi-transparent
// pictures run three to eight times slower than these.
enum class BlitMode : uint8_t {
    Copy,  // the source as it is (tinted)
    Blend, // source over destination by the source's alpha
    Add,   // source times its alpha added to the destination, saturating
};

struct BlitSource {
    const uint8_t* pixels; // the first pixel of the rectangle; no alignment promised
    int pitch;             // bytes from one row to the next
};

struct BlitTarget {
    uint32_t* pixels; // the first pixel of the rectangle
    int pitch;        // pixels from one row to the next
};

// Copies width x height pixels. `tint` multiplies the source's colour and alpha (0xFFFFFFFF
// leaves it as it is). Blend and Add leave the destination's alpha at 0xFF: the frame under a
// picture is opaque.
void BlitRect(BlitTarget dst, BlitSource src, int width, int height, uint32_t tint, BlitMode mode);

} // namespace platform
