#pragma once
#include "platform/Renderer.h"

namespace platform {

// What a quad from the canvas is, for a renderer that draws rectangles faster than triangles.
// The canvas hands a quad as four corners (top-left, top-right, bottom-right, bottom-left of the
// picture) with one colour each; a textured quad's corners sit half a pixel up and left.
struct QuadShape {
    enum class Kind : uint8_t { Triangles, Upright, Turned };
    Kind kind = Kind::Triangles;
    // Upright: the pixels covered, rounded as a triangle filler would round them.
    int left = 0, top = 0, width = 0, height = 0;
    // Turned: the picture's middle, its unturned size and the clockwise turn in degrees.
    float centerX = 0, centerY = 0, turnedWidth = 0, turnedHeight = 0, degrees = 0;
    // The part of the texture (whole texels), and whether it is mirrored.
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    bool flipX = false, flipY = false;
    uint32_t color = 0xFFFFFFFF;
};

// Upright when the corners make an axis-aligned rectangle; Turned when they make a turned one
// (right angles, equal opposite sides); either only with one colour and the texture laid
// straight along the sides. textureWidth is 0 for an untextured quad, which is never Turned.
QuadShape ClassifyQuad(const Vertex (&corners)[4], int textureWidth, int textureHeight);

} // namespace platform
