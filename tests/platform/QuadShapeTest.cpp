/*
 * Tests ClassifyQuad, which reads a quad's four vertices and the texture size and sorts the quad
 * as Upright, Turned or Triangles. Upright quads get screen and texel rectangles with flips;
 * turned ones get a centre, a size and an angle. Quad builds vertices as the canvas would,
 * optionally turned about their middle. The first test's cases spoil one property at a time to
 * force Triangles.
 */
#include "platform/QuadShape.h"
#include <cmath>
#include <gtest/gtest.h>

using platform::ClassifyQuad;
using platform::QuadShape;
using platform::Vertex;
using Kind = QuadShape::Kind;

namespace {

// A quad as the canvas makes it for a 10x6 pattern at (40, 30) of a 64x32 texture: corners half
// a pixel up and left, far texture edges half a texel short.
struct Quad {
    Vertex v[4];
    Quad(float x, float y, float w, float h, float angle = 0, uint32_t color = 0xFFFFFFFF) {
        // u0 and v0 sit on texels 8 and 4. u1 and v1 sit on 17.5 and 9.5, half a texel short of
        // the far edges 18 and 10.
        const float u0 = 8.0f / 64, u1 = (8 + 10 - 0.5f) / 64, v0 = 4.0f / 32, v1 = (4 + 6 - 0.5f) / 32;
        const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
        const float u[4] = {u0, u1, u1, u0}, vv[4] = {v0, v0, v1, v1};
        const float c = std::cos(angle), s = std::sin(angle);
        // Corners run top-left, top-right, bottom-right, bottom-left. Each is turned about the
        // middle (x+w/2, y+h/2), then moved half a pixel up and left.
        for (int i = 0; i < 4; ++i)
            v[i] = Vertex{x + w / 2 + lx[i] * c - ly[i] * s - 0.5f,
                          y + h / 2 + ly[i] * c + lx[i] * s - 0.5f, color, u[i], vv[i]};
    }
};

} // namespace

TEST(QuadShapeTest, TellsUprightTurnedAndOtherQuadsApart) {
    struct Case {
        const char* what;
        Quad quad;
        Kind kind;
    };
    Quad gradient(40, 30, 10, 6);
    gradient.v[2].color = 0xFF000000;
    Quad sheared(40, 30, 10, 6);
    sheared.v[2].x += 3;
    sheared.v[3].x += 3;
    Quad mirroredByScale(40, 30, 10, 6);
    // Swapping the left and right x values mirrors the corners while the texture stays put, and
    // this must not pass as an upright copy.
    std::swap(mirroredByScale.v[0].x, mirroredByScale.v[1].x);
    std::swap(mirroredByScale.v[3].x, mirroredByScale.v[2].x);
    Quad textureTurned(40, 30, 10, 6);
    std::swap(textureTurned.v[1].u, textureTurned.v[3].u);
    const Case cases[] = {
        {"upright", Quad(40, 30, 10, 6), Kind::Upright},
        {"upright and twice as big", Quad(40, 30, 20, 12), Kind::Upright},
        {"turned a little", Quad(40, 30, 10, 6, 0.01f), Kind::Turned},
        {"turned a quarter and more", Quad(40, 30, 10, 6, 2.0f), Kind::Turned},
        {"corners of two colours", gradient, Kind::Triangles},
        {"sheared", sheared, Kind::Triangles},
        {"mirrored by its corners", mirroredByScale, Kind::Triangles},
        {"texture laid across", textureTurned, Kind::Triangles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClassifyQuad(c.quad.v, 64, 32).kind, c.kind);
    }
}

TEST(QuadShapeTest, UprightQuadsCoverThePixelsAndTexelsTheCanvasMeant) {
    const QuadShape q = ClassifyQuad(Quad(40, 30, 10, 6).v, 64, 32);
    EXPECT_EQ(q.left, 40);
    EXPECT_EQ(q.top, 30);
    EXPECT_EQ(q.width, 10);
    EXPECT_EQ(q.height, 6);
    EXPECT_EQ(q.srcX, 8);
    EXPECT_EQ(q.srcY, 4);
    EXPECT_EQ(q.srcWidth, 10);
    EXPECT_EQ(q.srcHeight, 6);
    EXPECT_FALSE(q.flipX || q.flipY);

    Quad mirrored(40.4f, 30.6f, 10, 6);
    // u0+u1-u swaps u0 and u1, so the left corners carry the far texture edge. The classifier then
    // reports flipX while still finding texel 8 and width 10.
    for (Vertex& v : mirrored.v) v.u = (8.0f / 64 + (8 + 10 - 0.5f) / 64) - v.u;
    const QuadShape m = ClassifyQuad(mirrored.v, 64, 32);
    EXPECT_TRUE(m.flipX);
    EXPECT_FALSE(m.flipY);
    EXPECT_EQ(m.srcX, 8);
    EXPECT_EQ(m.srcWidth, 10);
    // Pixel centres at or right of the left edge are covered: 40.4 starts at 40, 30.6 at 31.
    EXPECT_EQ(m.left, 40);
    EXPECT_EQ(m.top, 31);

    // Untextured rectangles have no texels but still go as rectangles.
    Vertex fill[4] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
    const QuadShape f = ClassifyQuad(fill, 0, 0);
    EXPECT_EQ(f.kind, Kind::Upright);
    EXPECT_EQ(f.width, 20);
    EXPECT_EQ(f.height, 10);
}

TEST(QuadShapeTest, TurnedQuadsKeepTheirMiddleSizeAndTurn) {
    const QuadShape q = ClassifyQuad(Quad(40, 30, 10, 6, 0.5f).v, 64, 32);
    ASSERT_EQ(q.kind, Kind::Turned);
    // The expected centre is the rectangle's own middle, 45,33, not the 44.5,32.5 of the shifted
    // corners. The 0.5-radian turn comes back as about 28.6 degrees.
    EXPECT_NEAR(q.centerX, 45, 1e-3);
    EXPECT_NEAR(q.centerY, 33, 1e-3);
    EXPECT_NEAR(q.turnedWidth, 10, 1e-3);
    EXPECT_NEAR(q.turnedHeight, 6, 1e-3);
    EXPECT_NEAR(q.degrees, 0.5f * 180 / 3.14159265f, 1e-2);
}
