/*
 * Software blits of a width x height rectangle from a byte source into a 32-bit destination, one
 * row at a time. BlitRect splits the tint into channels, steps both row pointers by their pitches
 * and hands each row to the loop for its mode. Copy with the full tint 0xFFFFFFFF becomes a plain
 * memcpy, because multiplying a channel by 255 and dividing by 255 returns it unchanged.
 */
#include "platform/PixelBlit.h"
#include <cstddef>
#include <cstring>

// The row loops are written for the compiler to vectorise: no branches per pixel, channels in
// 32-bit lanes. Built twice (AVX2 and plain x86-64), the better one chosen at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KELVORA_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELVORA_CLONES
#endif

namespace platform {
namespace {

// x / 255, rounded, for x in 0..255*255.
inline uint32_t Div255(uint32_t x) {
    // Example: 255*255 = 65025 becomes 65153, and (65153 + 254) >> 8 = 255. 128*255 gives 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    // memcpy allows an unaligned source. The four bytes are read as one host-order word, and that
    // word is the 0xAARRGGBB value.
    std::memcpy(&v, p, 4);
    return v;
}

KELVORA_CLONES
void CopyRow(uint32_t* d, const uint8_t* s, int n, uint32_t tr, uint32_t tg, uint32_t tb,
             uint32_t ta) {
    for (int x = 0; x < n; ++x) {
        const uint32_t v = Load(s + 4 * x);
        const uint32_t a = Div255((v >> 24) * ta);
        const uint32_t r = Div255(((v >> 16) & 0xFF) * tr);
        const uint32_t g = Div255(((v >> 8) & 0xFF) * tg);
        const uint32_t b = Div255((v & 0xFF) * tb);
        d[x] = a << 24 | r << 16 | g << 8 | b;
    }
}

KELVORA_CLONES
void BlendRow(uint32_t* d, const uint8_t* s, int n, uint32_t tr, uint32_t tg, uint32_t tb,
              uint32_t ta) {
    for (int x = 0; x < n; ++x) {
        const uint32_t v = Load(s + 4 * x), w = d[x];
        // Example: alpha 128 over a black destination turns a red of 255 into 128.
        const uint32_t a = Div255((v >> 24) * ta), ia = 255 - a;
        const uint32_t sr = Div255(((v >> 16) & 0xFF) * tr);
        const uint32_t sg = Div255(((v >> 8) & 0xFF) * tg);
        const uint32_t sb = Div255((v & 0xFF) * tb);
        const uint32_t r = Div255(sr * a + ((w >> 16) & 0xFF) * ia);
        const uint32_t g = Div255(sg * a + ((w >> 8) & 0xFF) * ia);
        const uint32_t b = Div255(sb * a + (w & 0xFF) * ia);
        d[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

KELVORA_CLONES
void AddRow(uint32_t* d, const uint8_t* s, int n, uint32_t tr, uint32_t tg, uint32_t tb,
            uint32_t ta) {
    for (int x = 0; x < n; ++x) {
        const uint32_t v = Load(s + 4 * x), w = d[x];
        const uint32_t a = Div255((v >> 24) * ta);
        // The source is scaled by its alpha before the add, and each channel is capped at 255.
        const uint32_t sr = Div255(Div255(((v >> 16) & 0xFF) * tr) * a);
        const uint32_t sg = Div255(Div255(((v >> 8) & 0xFF) * tg) * a);
        const uint32_t sb = Div255(Div255((v & 0xFF) * tb) * a);
        uint32_t r = sr + ((w >> 16) & 0xFF), g = sg + ((w >> 8) & 0xFF), b = sb + (w & 0xFF);
        r = r > 255 ? 255 : r;
        g = g > 255 ? 255 : g;
        b = b > 255 ? 255 : b;
        d[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

} // namespace

void BlitRect(BlitTarget dst, BlitSource src, int width, int height, uint32_t tint,
              BlitMode mode) {
    if (width <= 0 || height <= 0) return;
    const uint32_t ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF, tb = tint & 0xFF;
    for (int y = 0; y < height; ++y) {
        // The destination pitch counts pixels, while the source pitch counts bytes.
        uint32_t* d = dst.pixels + std::ptrdiff_t(y) * dst.pitch;
        const uint8_t* s = src.pixels + std::ptrdiff_t(y) * src.pitch;
        switch (mode) {
        case BlitMode::Copy:
            if (tint == 0xFFFFFFFFu) std::memcpy(d, s, size_t(width) * 4);
            else CopyRow(d, s, width, tr, tg, tb, ta);
            break;
        case BlitMode::Blend: BlendRow(d, s, width, tr, tg, tb, ta); break;
        case BlitMode::Add: AddRow(d, s, width, tr, tg, tb, ta); break;
        }
    }
}

} // namespace platform
