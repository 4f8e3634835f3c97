#include "platform/QuadShape.h"
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// The texels between the texture coordinates; the canvas ends a pattern half a texel short of
// its far edge.
bool SourceRect(const Vertex (&v)[4], int tw, int th, QuadShape& q) {
    const Vertex &a = v[0], &p = v[1], &c = v[2], &d = v[3];
    if (a.u != d.u || p.u != c.u || a.v != p.v || d.v != c.v) return false;
    const float u0 = std::min(a.u, c.u) * float(tw), u1 = std::max(a.u, c.u) * float(tw) + 0.5f;
    const float v0 = std::min(a.v, c.v) * float(th), v1 = std::max(a.v, c.v) * float(th) + 0.5f;
    q.srcX = int(std::lround(u0));
    q.srcY = int(std::lround(v0));
    q.srcWidth = int(std::lround(u1)) - q.srcX;
    q.srcHeight = int(std::lround(v1)) - q.srcY;
    q.flipX = a.u > c.u;
    q.flipY = a.v > c.v;
    return q.srcWidth > 0 && q.srcHeight > 0 && q.srcX >= 0 && q.srcY >= 0 &&
           q.srcX + q.srcWidth <= tw && q.srcY + q.srcHeight <= th;
}

} // namespace

QuadShape ClassifyQuad(const Vertex (&v)[4], int tw, int th) {
    QuadShape q;
    const Vertex &a = v[0], &p = v[1], &c = v[2], &d = v[3];
    if (a.color != p.color || a.color != c.color || a.color != d.color) return q;
    q.color = a.color;
    const bool textured = tw > 0 && th > 0;
    if (textured && !SourceRect(v, tw, th, q)) return QuadShape{};
    const float shift = textured ? 0.5f : 0.0f;

    if (a.y == p.y && p.x == c.x && c.y == d.y && d.x == a.x) {
        const long left = std::lround(a.x + shift), right = std::lround(c.x + shift);
        const long top = std::lround(a.y + shift), bottom = std::lround(c.y + shift);
        if (right <= left || bottom <= top) return QuadShape{};
        q.kind = QuadShape::Kind::Upright;
        q.left = int(left);
        q.top = int(top);
        q.width = int(right - left);
        q.height = int(bottom - top);
        return q;
    }
    if (!textured) return QuadShape{};
    const float ex = p.x - a.x, ey = p.y - a.y, fx = d.x - a.x, fy = d.y - a.y;
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    if (w < 1 || h < 1) return QuadShape{};
    const float tolerance = 0.01f * std::max(w, h);
    // Opposite corners meet, the sides stand at right angles, and the second side lies a
    // quarter turn clockwise of the first (y points down): a mirrored quad is not turned.
    if (!Near(a.x + ex + fx, c.x, tolerance) || !Near(a.y + ey + fy, c.y, tolerance) ||
        std::fabs(ex * fx + ey * fy) > tolerance * std::max(w, h) || ex * fy - ey * fx <= 0)
        return QuadShape{};
    q.kind = QuadShape::Kind::Turned;
    q.centerX = (a.x + c.x) / 2 + shift;
    q.centerY = (a.y + c.y) / 2 + shift;
    q.turnedWidth = w;
    q.turnedHeight = h;
    q.degrees = std::atan2(ey, ex) * 180.0f / kPi;
    return q;
}

} // namespace platform
