// The SDL software renderer through the canvas: upright quads go as rectangle copies, the rest
// as triangles, and both must put the picture where the canvas says.
#include "engine/GfxCanvas.h"
#include "engine/GfxDevice.h"
#include "engine/GfxImages.h"
#include "platform/sdl/SdlRenderer.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kW = 800, kH = 600; // the logical screen, so a texel is a pixel

// A 4x4 picture, every texel its own opaque colour, one see-through corner.
std::unique_ptr<TGfxImage> Picture() {
    auto image = std::make_unique<TGfxImage>();
    image->TextureWidth = image->TextureHeight = 4;
    image->Prepare();
    TPixelPage page{4, 4, {}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            page.pixels.push_back(0xFF000000u | uint32_t(x * 60 + 20) << 16 | uint32_t(y * 60 + 20) << 8 | 0x80u);
    page.pixels[15] = 0x00000000u;
    image->Pages = {page};
    return image;
}

uint32_t Texel(int x, int y) { return 0xFF000000u | uint32_t(x * 60 + 20) << 16 | uint32_t(y * 60 + 20) << 8 | 0x80u; }

struct Rig {
    std::unique_ptr<platform::Renderer> renderer = platform::sdl::CreateSoftwareRenderer();
    TGfxDevice device{*renderer};
    TGfxCanvas canvas{&device};
    TGfxImages images{&device};
    TGfxImage* image = nullptr;
    Rig() {
        EXPECT_TRUE(device.Initialize());
        image = images.Add(Picture());
    }
    std::vector<uint32_t> Frame(uint32_t clear, const std::function<void()>& draw) {
        device.OnRender = [&](TGfxDevice&) { draw(); };
        device.Render(clear, true);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(pixels, w, h));
        EXPECT_EQ(w, kW);
        return pixels;
    }
};

uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y) * kW + size_t(x)] | 0xFF000000u; }

} // namespace

TEST(SdlRendererTest, UprightPicturesLandTexelForTexelMirroredOrNot) {
    struct Case {
        const char* what;
        bool mirrorX, mirrorY;
        float scale;
    };
    for (const Case& c : {Case{"as it is", false, false, 1}, Case{"mirrored", true, false, 1},
                          Case{"upside down", false, true, 1}, Case{"both", true, true, 1},
                          Case{"twice the size", false, false, 2}}) {
        SCOPED_TRACE(c.what);
        Rig rig;
        const auto px = rig.Frame(0x0000FF, [&] {
            rig.canvas.DrawScaled(rig.image, 0, 10, 20, c.scale, c.scale, 0, c.mirrorX, c.mirrorY,
                                  255, 255, 255, 255, fxBlend);
        });
        const int size = int(4 * c.scale);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int tx = int(x / c.scale), ty = int(y / c.scale);
                if (c.mirrorX) tx = 3 - tx;
                if (c.mirrorY) ty = 3 - ty;
                const uint32_t want = tx == 3 && ty == 3 ? 0xFFFF0000u : Texel(tx, ty); // red under
                ASSERT_EQ(At(px, 10 + x, 20 + y), want) << x << "," << y;
            }
        // Nothing outside the picture: the clear colour (red in byte 0) all around it.
        EXPECT_EQ(At(px, 9, 20), 0xFFFF0000u);
        EXPECT_EQ(At(px, 10 + size, 20), 0xFFFF0000u);
        EXPECT_EQ(At(px, 10, 19), 0xFFFF0000u);
        EXPECT_EQ(At(px, 10, 20 + size), 0xFFFF0000u);
    }
}

TEST(SdlRendererTest, TintAndAlphaApplyToCopiesAsToTriangles) {
    Rig rig;
    const auto px = rig.Frame(0x000000, [&] {
        // Halved green, then a half-transparent copy over black, then a turned one.
        rig.canvas.DrawScaled(rig.image, 0, 0, 0, 1, 1, 0, false, false, 255, 128, 255, 255, fxBlend);
        rig.canvas.DrawScaled(rig.image, 0, 10, 0, 1, 1, 0, false, false, 255, 255, 255, 128, fxBlend);
        rig.canvas.DrawRotated(rig.image, 0, 40, 30, 0.5f, 4, 4, false, false, 0xFFFFFFFF, fxBlend);
    });
    const uint32_t t = Texel(1, 2);
    const uint32_t g = (t >> 8) & 0xFF;
    EXPECT_NEAR(int((At(px, 1, 2) >> 8) & 0xFF), int(g * 128 / 255), 2);
    EXPECT_EQ(At(px, 1, 2) & 0xFF0000, t & 0xFF0000);
    EXPECT_NEAR(int((At(px, 11, 2) >> 16) & 0xFF), int(((t >> 16) & 0xFF) * 128 / 255), 2);
    // The turned picture covers its middle.
    EXPECT_NE(At(px, 40, 30), 0xFF000000u);
}

TEST(SdlRendererTest, TheClearCoversEverythingUnlessAnOpaquePictureDoes) {
    Rig rig;
    auto opaque = std::make_unique<TGfxImage>();
    opaque->TextureWidth = kW;
    opaque->TextureHeight = kH;
    opaque->Prepare();
    opaque->Pages = {TPixelPage{kW, kH, std::vector<uint32_t>(size_t(kW) * kH, 0xFF203040u)}};
    TGfxImage* wall = rig.images.Add(std::move(opaque));
    // A clip set between the clear and the first drawing does not shrink the clear.
    auto px = rig.Frame(0x00FF00, [&] {
        rig.canvas.SetClipRect(TIntRect{0, 0, 8, 8});
        rig.canvas.DrawPattern(rig.image, 0, 2, 2, fxBlend);
        rig.canvas.SetClipRect(TIntRect{0, 0, kW, kH});
    });
    EXPECT_EQ(At(px, 50, 40), 0xFF00FF00u);
    EXPECT_EQ(At(px, 2, 2), Texel(0, 0));
    // A picture over all of it leaves nothing of the clear colour, and nothing of the last frame.
    px = rig.Frame(0x00FF00, [&] { rig.canvas.DrawPattern(wall, 0, 0, 0, fxBlend); });
    EXPECT_EQ(At(px, 2, 2), 0xFF203040u);
    EXPECT_EQ(At(px, kW - 1, kH - 1), 0xFF203040u);
    // Only partly covered, the clear shows again.
    px = rig.Frame(0x00FF00, [&] { rig.canvas.DrawPattern(wall, 0, 30, 0, fxBlend); });
    EXPECT_EQ(At(px, 2, 2), 0xFF00FF00u);
    EXPECT_EQ(At(px, 40, 2), 0xFF203040u);
    // Not when the picture is laid over half-transparent.
    px = rig.Frame(0x00FF00, [&] {
        rig.canvas.DrawScaled(wall, 0, 0, 0, 1, 1, 0, false, false, 255, 255, 255, 128, fxBlend);
    });
    EXPECT_NEAR(int((At(px, 2, 2) >> 8) & 0xFF), 0x80 + 0x30 / 2, 2);
}

TEST(SdlRendererTest, APictureDrawnAtOneOtherSizeLooksTheSameOnceItsCopyIsKept) {
    Rig rig;
    auto frame = [&] {
        return rig.Frame(0x000000, [&] {
            rig.canvas.DrawScaled(rig.image, 0, 100, 100, 7.5f, 5, 0, false, false, 255, 255, 255,
                                  200, fxBlend);
        });
    };
    rig.canvas.Antialias = true;
    const auto first = frame(); // stretched as asked
    std::vector<uint32_t> later;
    for (int i = 0; i < 4; ++i) later = frame(); // from the kept copy
    EXPECT_EQ(later, first);
    EXPECT_NE(At(first, 110, 105), 0xFF000000u);
}
