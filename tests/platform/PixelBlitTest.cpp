/*
 * Checks platform::BlitRect against the floating-point model in Reference. Each mode runs with
 * five tints over a 35x5 window of 37-pixel rows. Every covered channel must land within one step
 * of the model, and the first and last column of each row must keep the destination untouched.
 */
#include "platform/PixelBlit.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using platform::BlitMode;

namespace {

uint32_t Channel(uint32_t v, int shift) { return (v >> shift) & 0xFF; }

// What each mode means, in exact arithmetic.
uint32_t Reference(uint32_t s, uint32_t d, uint32_t tint, BlitMode mode) {
    // a is the source alpha times the tint alpha on a 0..1 scale. For example, source alpha 255
    // with tint alpha 0x80 gives 128/255, about 0.5.
    const double a = Channel(s, 24) * Channel(tint, 24) / 255.0 / 255.0;
    uint32_t out = mode == BlitMode::Copy ? uint32_t(std::lround(a * 255)) << 24 : 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const double c = Channel(s, shift) * Channel(tint, shift) / 255.0;
        double v = c;
        // Copy keeps the tinted colour c. Blend mixes c with the destination by a, and Add adds
        // c*a clamped at 255. With c=200, a=0.5 and d=100, Blend gives 150 and Add gives 200.
        if (mode == BlitMode::Blend) v = c * a + Channel(d, shift) * (1 - a);
        if (mode == BlitMode::Add) v = std::min(255.0, c * a + Channel(d, shift));
        out |= uint32_t(std::lround(v)) << shift;
    }
    return out;
}

} // namespace

TEST(PixelBlitTest, EveryModeAndTintMatchesItsMeaningWithinOneStep) {
    // Sources and destinations over the whole range, widths that do and do not fill a vector.
    std::vector<uint32_t> src, dst;
    uint32_t seed = 99;
    for (int i = 0; i < 37 * 5; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Every 7th source, i=0 among them, has alpha zero. Other multiples of 5 are forced
        // opaque, and the rest keep whatever alpha the seed gives, so partial alpha is covered as
        // well.
        src.push_back(i % 7 == 0 ? 0x00FFFFFFu : i % 5 == 0 ? (seed | 0xFF000000u) : seed);
        dst.push_back(seed * 2654435761u | 0xFF000000u);
    }
    for (BlitMode mode : {BlitMode::Copy, BlitMode::Blend, BlitMode::Add})
        for (uint32_t tint : {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF40C0FFu, 0x00FFFFFFu, 0xC8102030u}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " tint " << std::hex << tint);
            std::vector<uint32_t> out = dst;
            // A 37-pixel window of a wider buffer: pitches and offsets in use.
            platform::BlitRect({out.data() + 1, 37}, {reinterpret_cast<const uint8_t*>(src.data() + 1), 37 * 4},
                               35, 5, tint, mode);
            // The window starts one pixel into each row and is 35 wide, so columns 0 and 36 lie
            // outside it. All three buffers share the 37-pixel row, so one index serves src, dst
            // and out.
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 37; ++x) {
                    const size_t i = size_t(y) * 37 + size_t(x);
                    if (x == 0 || x == 36) {
                        ASSERT_EQ(out[i], dst[i]) << "outside the rectangle";
                        continue;
                    }
                    const uint32_t want = Reference(src[i], dst[i], tint, mode);
                    for (int shift : {24, 16, 8, 0})
                        ASSERT_NEAR(int(Channel(out[i], shift)), int(Channel(want, shift)), 1)
                            << "pixel " << x << "," << y << " shift " << shift;
                }
        }
}
