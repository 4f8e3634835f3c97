/*
 * Implements the Renderer interface on SDL's 2D renderer, drawing either into a window or into an
 * in-memory ARGB surface. Each draw batch becomes SDL_Vertex geometry gathered in vertices_ and
 * indices_ and sent with SDL_RenderGeometry. Quads that ClassifyQuad finds to be one-colour
 * rectangles are handled differently: they become rectangle fills or texture copies, sometimes
 * through ScaledCopies or a direct pixel blit. Clear only records a colour. ClearNow performs that
 * clear just before the next drawing, clip, present or read-back, or skips it when an opaque copy
 * covers the whole output. OwnWindowRenderer wraps one SdlRenderer and also owns its window and
 * the video subsystem.
 */
#include "platform/sdl/SdlRenderer.h"
#include "platform/PixelBlit.h"
#include "platform/QuadShape.h"
#include "platform/sdl/SdlBlend.h"
#include "platform/sdl/SdlScaledCopies.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace platform::sdl {
namespace {

// Lets unique_ptr free the software-mode surface with SDL_FreeSurface.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Unpacks 0xAARRGGBB into SDL_Color fields; for example 0x80FF2000 gives r=0xFF, g=0x20, b=0x00
// and a=0x80.
SDL_Color ColorOf(uint32_t c) {
    return SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24)};
}

// The canvas puts texel centres on whole device pixels; SDL puts them half a pixel in.
SDL_Vertex Convert(const Vertex& v, bool textured) {
    // Only textured vertices get the half-pixel shift, so a textured vertex at (10,4) is passed as
    // (10.5,4.5); untextured geometry keeps its coordinates.
    const float shift = textured ? 0.5f : 0.0f;
    return SDL_Vertex{{v.x + shift, v.y + shift}, ColorOf(v.color), {v.u, v.v}};
}

// Callers must Start before drawing; the drawing calls return early while renderer_ is null.
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Window* window, bool software) : window_(window), software_(software) {}
    // Stop releases textures, cached copies, the SDL renderer and the surface even if the owner
    // never stopped it.
    ~SdlRenderer() override { Stop(); }

    bool Start(const RendererConfig& config) override {
        // A second Start on a running renderer returns true and keeps the old config_, so new
        // settings need Reset.
        if (renderer_) return true;
        config_ = config;
        if (software_) {
            // In software mode the renderer draws onto this 32-bit ARGB surface of the configured
            // size. DirectCopy writes into the same pixels.
            surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888));
            if (!surface_) return Fail("surface");
            renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
        } else {
            // A window renderer cannot start without a window; this failure prints nothing.
            if (!window_) return false;
            Uint32 flags = SDL_RENDERER_ACCELERATED;
            if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
            renderer_ = SDL_CreateRenderer(window_, -1, flags);
            // When no accelerated renderer can be had, SDL's software renderer is used on the
            // window instead; the vsync flag is not passed to it.
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) return Fail("renderer");
        SDL_RendererInfo info;
        // Set from the renderer SDL actually made, so it is true in software mode and after the
        // fallback above. It chooses streaming textures, scaled copies and DirectCopy. It stays
        // false if SDL_GetRendererInfo fails.
        drawsInSoftware_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // Scaled copies exist only for software drawing, where stretching is slow.
        if (drawsInSoftware_) scaled_.emplace(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }

    // The order matters. Cached copies and textures are destroyed while the renderer that owns
    // them still exists, and the surface goes last because the software renderer draws into it.
    // nextId_ is not reset, so ids from before a restart never match new textures.
    void Stop() override {
        scaled_.reset();
        for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture.texture);
        textures_.clear();
        blendSupport_.clear();
        // Dropping the pending clear keeps a restarted renderer from clearing with an old colour.
        clearPending_ = false;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        surface_.reset();
    }

    bool Running() const override { return renderer_ != nullptr; }

    // Only a software renderer with a new size is rebuilt through Stop and Start, which destroys
    // every texture and so invalidates earlier TextureIds. A window renderer only updates vsync,
    // and only where SDL provides SDL_RenderSetVSync. Returns false only when not running.
    bool Reset(const RendererConfig& config) override {
        if (!renderer_) return false;
        if (software_ && (config.width != config_.width || config.height != config_.height)) {
            Stop();
            return Start(config);
        }
        if (!software_ && config.vsync != config_.vsync) {
#if SDL_VERSION_ATLEAST(2, 0, 18)
            SDL_RenderSetVSync(renderer_, config.vsync ? 1 : 0);
#endif
        }
        config_ = config;
        return true;
    }

    // The configured size is the answer until the renderer exists; after that the size SDL reports
    // for the renderer's output replaces it.
    void OutputSize(int& width, int& height) const override {
        width = config_.width;
        height = config_.height;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
    }

    // Returns 0 when not running, for a width or height of zero or less, or when SDL fails. Pixels
    // are read as tightly packed ARGB rows of width*4 bytes. A null pointer leaves the texture as
    // SDL created it.
    TextureId CreateTexture(int width, int height, const void* pixels, bool opaque) override {
        if (!renderer_ || width <= 0 || height <= 0) return 0;
        // Drawing in software, the renderer reads the pixels itself (see DirectCopy).
        SDL_Texture* texture = SDL_CreateTexture(
            renderer_, SDL_PIXELFORMAT_ARGB8888,
            drawsInSoftware_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) return 0;
        if (pixels) SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Ids start at 1, so 0 never names a texture and also means "untextured" in a DrawBatch.
        const TextureId id = nextId_++;
        textures_[id] = Texture{texture, opaque, width, height};
        return id;
    }

    // Unknown ids are ignored. Cached scaled copies of the texture are dropped first, so none
    // outlives its source and their bytes leave the budget.
    void DestroyTexture(TextureId id) override {
        const auto it = textures_.find(id);
        if (it == textures_.end()) return;
        if (scaled_) scaled_->Forget(it->second.texture);
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }

    // Tests a composed mode by setting it as the draw blend mode and then restoring the previous
    // one. Each fx result is cached, failures included. The cache is cleared in Stop because a new
    // renderer may answer differently.
    bool SupportsBlend(uint32_t fx) const override {
        const auto known = blendSupport_.find(fx);
        if (known != blendSupport_.end()) return known->second;
        bool ok = false;
        const SDL_BlendMode mode = ComposeBlend(fx, ok);
        if (ok && renderer_) {
            SDL_BlendMode previous;
            SDL_GetRenderDrawBlendMode(renderer_, &previous);
            ok = SDL_SetRenderDrawBlendMode(renderer_, mode) == 0;
            SDL_SetRenderDrawBlendMode(renderer_, previous);
        }
        blendSupport_[fx] = ok;
        return ok;
    }

    // The clear waits for the first drawing: a picture that covers the whole output opaquely
    // makes it needless, and the playing screen starts with one.
    void Clear(uint32_t color) override {
        if (!renderer_) return;
        // The clip is removed for good: drawing after Clear is unclipped until the next SetClip.
        SDL_RenderSetClipRect(renderer_, nullptr);
        clearColor_ = color;
        clearPending_ = true;
    }

    void SetClip(const DeviceRect& r) override {
        if (!renderer_) return;
        // Setting a clip commits any pending clear. The clear still covers the whole output
        // because ClearNow lifts the clip around it.
        ClearNow();
        // DeviceRect right and bottom are exclusive: left 10 and right 50 give a width of 40.
        SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_RenderSetClipRect(renderer_, &rect);
    }

    void Draw(const DrawBatch& batch) override {
        if (!renderer_ || batch.vertexCount <= 0) return;
        const Texture* texture = nullptr;
        if (batch.texture) {
            const auto it = textures_.find(batch.texture);
            // A batch naming an unknown texture is dropped whole.
            if (it == textures_.end()) return;
            texture = &it->second;
        }
        // When the requested blend cannot be composed or is unsupported, BlendFor substitutes
        // NearestBuiltIn.
        const SDL_BlendMode mode = BlendFor(batch.drawFx);
        vertices_.clear();
        indices_.clear();
        switch (batch.kind) {
        case PrimitiveKind::Triangles:
            DrawTriangles(batch, texture, mode);
            break;
        case PrimitiveKind::Lines:
            // Indices are taken in pairs; an odd index left at the end is ignored.
            for (int i = 0; i + 1 < batch.indexCount; i += 2)
                AddLine(batch.vertices[batch.indices[i]], batch.vertices[batch.indices[i + 1]]);
            break;
        case PrimitiveKind::Points:
            for (int i = 0; i < batch.indexCount; ++i) AddPoint(batch.vertices[batch.indices[i]]);
            break;
        }
        // Lines and points are all sent in one call; triangles may already have been sent in
        // pieces around quad copies.
        FlushGeometry(texture, mode, batch.linearFilter);
    }

    PresentResult Present() override {
        if (!renderer_) return PresentResult::Failed;
        // Committing the clear here means a frame with no drawing still shows the clear colour.
        ClearNow();
        // Advances the frame counter that decides when scaled copies are made and dropped.
        if (scaled_) scaled_->EndFrame();
        // A software renderer has nothing to present: the surface holds the picture.
        if (software_) return PresentResult::Ok;
        // The window opens hidden; it appears with its first picture.
        if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)) SDL_ShowWindow(window_);
        SDL_RenderPresent(renderer_);
        return PresentResult::Ok;
    }

    bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) override {
        if (!renderer_) return false;
        OutputSize(width, height);
        // The buffer is sized from OutputSize, one ARGB value per pixel, with rows width*4 bytes
        // apart.
        pixels.assign(size_t(width) * height, 0);
        ClearNow();
        // The clip is dropped so the whole output is read, and it stays dropped afterwards.
        SDL_RenderSetClipRect(renderer_, nullptr);
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                    width * 4) == 0;
    }

private:
    // The size feeds ClassifyQuad, and opaque lets copies skip blending and replace a pending
    // clear.
    struct Texture {
        SDL_Texture* texture;
        bool opaque;
        int width, height;
    };

    bool Fail(const char* what) {
        std::fprintf(stderr, "kelvora: cannot create the %s: %s\n", what, SDL_GetError());
        // Freeing the surface means a failed software Start leaves nothing allocated.
        surface_.reset();
        return false;
    }

    SDL_BlendMode BlendFor(uint32_t fx) const {
        bool ok = false;
        const SDL_BlendMode mode = ComposeBlend(fx, ok);
        // A mode is used as composed only when it can be composed and SupportsBlend accepts it;
        // otherwise NearestBuiltIn(fx) is used.
        return ok && SupportsBlend(fx) ? mode : NearestBuiltIn(fx);
    }

    // Clears the whole output with the alpha of clearColor_ ignored and forced to 0xFF, then
    // restores any clip. The draw colour is left changed, so later fills set their own.
    void ClearNow() {
        if (!clearPending_) return;
        clearPending_ = false;
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        const bool clipped = SDL_RenderIsClipEnabled(renderer_);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, (clearColor_ >> 16) & 0xFF, (clearColor_ >> 8) & 0xFF,
                               clearColor_ & 0xFF, 0xFF);
        SDL_RenderClear(renderer_);
        if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    }

    // A quad that is an upright or a turned rectangle of one colour goes as a rectangle copy:
    // the software renderer copies several times faster than it fills triangles (and fills turned
    // triangles without smoothing anyway). Everything else goes as triangles, in order.
    void DrawTriangles(const DrawBatch& b, const Texture* texture, SDL_BlendMode mode) {
        int i = 0;
        while (i < b.indexCount) {
            const uint16_t* x = b.indices + i;
            // A quad is recognised as six indices in the pattern a,b,c,a,c,d; for example
            // 4,5,6,4,6,7 gives the corners 4,5,6,7.
            if (i + 6 <= b.indexCount && x[3] == x[0] && x[4] == x[2]) {
                const Vertex corners[4] = {b.vertices[x[0]], b.vertices[x[1]], b.vertices[x[2]],
                                           b.vertices[x[5]]};
                const QuadShape q = ClassifyQuad(corners, texture ? texture->width : 0,
                                                 texture ? texture->height : 0);
                if (q.kind != QuadShape::Kind::Triangles) {
                    // Triangles gathered so far are sent before the copy so drawing order is kept.
                    FlushGeometry(texture, mode, b.linearFilter);
                    CopyQuad(texture, mode, b.linearFilter, q);
                    i += 6;
                    continue;
                }
            }
            // Triangles are added one at a time, so a quad can still be recognised at the next
            // index. Each index gets its own vertex copy, which makes indices_ simply 0,1,2,...
            const int n = std::min(3, b.indexCount - i);
            for (int k = 0; k < n; ++k) {
                indices_.push_back(int(vertices_.size()));
                vertices_.push_back(Convert(b.vertices[b.indices[i + k]], texture != nullptr));
            }
            i += n;
        }
    }

    void CopyQuad(const Texture* texture, SDL_BlendMode mode, bool linear, const QuadShape& q) {
        const SDL_Color c = ColorOf(q.color);
        // An opaque picture drawn with plain blending and full alpha changes nothing it would
        // not change by a copy.
        if (texture && texture->opaque && mode == SDL_BLENDMODE_BLEND && c.a == 0xFF)
            mode = SDL_BLENDMODE_NONE;
        const bool upright = q.kind == QuadShape::Kind::Upright;
        // With an 800x600 configuration, a quad at left -2, top 0, width 804 and height 600 counts
        // as covering the screen; any active clip rules it out.
        const bool wholeScreen = upright && q.left <= 0 && q.top <= 0 &&
                                 q.left + q.width >= config_.width &&
                                 q.top + q.height >= config_.height &&
                                 !SDL_RenderIsClipEnabled(renderer_);
        // An opaque, unblended, full-screen copy or fill overwrites every pixel, so the pending
        // clear is dropped instead of being drawn.
        if (clearPending_ && wholeScreen && mode == SDL_BLENDMODE_NONE &&
            (!texture || texture->opaque))
            clearPending_ = false;
        ClearNow();
        const SDL_Rect dst{q.left, q.top, q.width, q.height};
        if (!texture) {
            // An untextured quad becomes a filled rectangle in the quad colour, which also changes
            // the renderer's draw blend mode.
            SDL_SetRenderDrawBlendMode(renderer_, mode);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &dst);
            return;
        }
        SDL_Texture* t = texture->texture;
        SDL_Rect src{q.srcX, q.srcY, q.srcWidth, q.srcHeight};
        // On a hit, the cached copy is drawn whole at one-to-one size, which also lets DirectCopy
        // take it.
        if (upright && scaled_ && (q.width != q.srcWidth || q.height != q.srcHeight)) {
            if (SDL_Texture* copy = scaled_->Find(t, src, q.width, q.height, linear)) {
                t = copy;
                src = SDL_Rect{0, 0, q.width, q.height};
            }
        }
        // DirectCopy handles only upright, unflipped copies; when it returns false, SDL draws the
        // copy.
        if (upright && !q.flipX && !q.flipY && DirectCopy(t, mode, q.color, src, dst)) return;
        SDL_SetTextureBlendMode(t, mode);
        // The quad colour tints the texture through colour and alpha modulation.
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        // Turned pictures were never smoothed by the software renderer, which smooths a turned
        // copy ten times slower; the accelerated one smooths both alike.
        SDL_SetTextureScaleMode(t, linear && (upright || !drawsInSoftware_) ? SDL_ScaleModeLinear
                                                                           : SDL_ScaleModeNearest);
        const auto flip = SDL_RendererFlip((q.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                           (q.flipY ? SDL_FLIP_VERTICAL : 0));
        if (upright) {
            if (flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer_, t, &src, &dst);
            else SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, flip);
            return;
        }
        // SDL rotates about the rectangle's centre, so the rectangle is built around q.centerX and
        // q.centerY with the turned size.
        const SDL_FRect turned{q.centerX - q.turnedWidth / 2, q.centerY - q.turnedHeight / 2,
                               q.turnedWidth, q.turnedHeight};
        SDL_RenderCopyExF(renderer_, t, &src, &turned, q.degrees, nullptr, flip);
    }

    // SDL's software renderer blends tinted or half-transparent pixels in slow general loops;
    // unstretched copies in the usual modes go through the renderer's own instead, straight into
    // the surface SDL draws on.
    bool DirectCopy(SDL_Texture* texture, SDL_BlendMode mode, uint32_t color, const SDL_Rect& src,
                    const SDL_Rect& dst) {
        // Works only for SDL's software renderer and unstretched copies; false sends the copy back
        // to SDL.
        if (!drawsInSoftware_ || src.w != dst.w || src.h != dst.h) return false;
        BlitMode blit;
        switch (mode) {
        case SDL_BLENDMODE_NONE: blit = BlitMode::Copy; break;
        case SDL_BLENDMODE_BLEND: blit = BlitMode::Blend; break;
        case SDL_BLENDMODE_ADD: blit = BlitMode::Add; break;
        // Modes other than these three fall back to SDL.
        default: return false;
        }
        // The target is the own surface in software mode, otherwise the window surface. A set
        // render target or a format other than 32-bit ARGB or RGB888 falls back.
        SDL_Surface* target = software_ ? surface_.get() : SDL_GetWindowSurface(window_);
        if (!target || SDL_GetRenderTarget(renderer_) ||
            (target->format->format != SDL_PIXELFORMAT_ARGB8888 &&
             target->format->format != SDL_PIXELFORMAT_RGB888))
            return false;
        SDL_Rect area = dst;
        const SDL_Rect bounds{0, 0, target->w, target->h};
        // Nothing visible counts as done, so true is returned and SDL draws nothing either.
        if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
        if (SDL_RenderIsClipEnabled(renderer_)) {
            SDL_Rect clip;
            SDL_RenderGetClipRect(renderer_, &clip);
            if (!SDL_IntersectRect(&area, &clip, &area)) return true;
        }
        void* pixels = nullptr;
        int pitch = 0;
        // Locking reads the texture's pixels; CreateTexture made textures streaming for software
        // drawing. A lock failure falls back to SDL.
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
        SDL_RenderFlush(renderer_); // what SDL has queued lands first
        // The source is shifted by however much the destination was clipped: with dst.x -5 and
        // src.x 0, clipping gives area.x 0, so reading starts at source column 5.
        const auto* from = static_cast<const uint8_t*>(pixels) +
                           ptrdiff_t(src.y + area.y - dst.y) * pitch +
                           ptrdiff_t(src.x + area.x - dst.x) * 4;
        auto* to = static_cast<uint32_t*>(target->pixels) +
                   ptrdiff_t(area.y) * (target->pitch / 4) + area.x;
        // The canvas's colours are 0xAARRGGBB already.
        BlitRect(BlitTarget{to, target->pitch / 4}, BlitSource{from, pitch}, area.w, area.h, color,
                 blit);
        // The texture is unlocked only after the blit has read its pixels.
        SDL_UnlockTexture(texture);
        return true;
    }

    // Does nothing when empty. Textured geometry has its modulation reset to white because vertex
    // colours carry the tint; untextured geometry uses the draw blend mode. Both buffers are
    // emptied afterwards.
    void FlushGeometry(const Texture* texture, SDL_BlendMode mode, bool linear) {
        if (indices_.empty()) return;
        ClearNow();
        SDL_Texture* t = texture ? texture->texture : nullptr;
        if (t) {
            SDL_SetTextureBlendMode(t, mode);
            SDL_SetTextureColorMod(t, 0xFF, 0xFF, 0xFF);
            SDL_SetTextureAlphaMod(t, 0xFF);
            SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, t, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        vertices_.clear();
        indices_.clear();
    }

    // Colour a goes on vertices 0 and 3 and colour b on vertices 1 and 2, so the colour changes
    // from the first edge to the opposite one. The quad is the triangles 0,1,2 and 0,2,3.
    void AddQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                 SDL_Color a, SDL_Color b) {
        const int base = int(vertices_.size());
        vertices_.push_back(SDL_Vertex{{x0, y0}, a, {0, 0}});
        vertices_.push_back(SDL_Vertex{{x1, y1}, b, {0, 0}});
        vertices_.push_back(SDL_Vertex{{x2, y2}, b, {0, 0}});
        vertices_.push_back(SDL_Vertex{{x3, y3}, a, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }

    // Lines become one-pixel-wide quads so their two end colours blend along them.
    void AddLine(const Vertex& a, const Vertex& b) {
        // Endpoints are moved to pixel centres before the quad is built.
        const float ax = a.x + 0.5f, ay = a.y + 0.5f, bx = b.x + 0.5f, by = b.y + 0.5f;
        float dx = bx - ax, dy = by - ay;
        const float len = std::sqrt(dx * dx + dy * dy);
        // A line shorter than 1e-4 is drawn as a single pixel at its start.
        if (len < 1e-4f) {
            AddPoint(a);
            return;
        }
        dx /= len;
        dy /= len;
        // The normal is half a pixel long. A line from (0,0) to (10,0) has centres at (0.5,0.5)
        // and (10.5,0.5) and the normal (0,0.5), so its quad spans y 0 to 1.
        const float nx = -dy * 0.5f, ny = dx * 0.5f;
        AddQuad(ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny,
                ColorOf(a.color), ColorOf(b.color));
    }

    void AddPoint(const Vertex& p) {
        // Fills the whole pixel containing the point: (3.7, 2.2) becomes the square from 3 to 4
        // across and 2 to 3 down.
        const float x = std::floor(p.x), y = std::floor(p.y);
        const SDL_Color c = ColorOf(p.color);
        AddQuad(x, y, x + 1, y, x + 1, y + 1, x, y + 1, c, c);
    }

    SDL_Window* window_;
    bool software_;          // drawing into memory, for pictures of the screen
    bool drawsInSoftware_ = false; // SDL's software renderer, in memory or in the window
    RendererConfig config_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
    std::map<TextureId, Texture> textures_;
    std::optional<ScaledCopies> scaled_;
    // Set by Clear and cleared by ClearNow, Stop or a full-screen opaque copy.
    bool clearPending_ = false;
    uint32_t clearColor_ = 0;
    // Mutable because the const SupportsBlend fills it.
    mutable std::map<uint32_t, bool> blendSupport_;
    TextureId nextId_ = 1;
    // Scratch buffers reused between flushes to avoid reallocating.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace

// The renderer is not started. The caller keeps ownership of the window.
std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window) {
    return std::make_unique<SdlRenderer>(window, false);
}

// With no window, Start needs the configured width and height for the surface.
std::unique_ptr<Renderer> CreateSoftwareRenderer() {
    return std::make_unique<SdlRenderer>(nullptr, true);
}

namespace {

// Owns the window it draws in; the renderer goes first.
class OwnWindowRenderer final : public Renderer {
public:
    OwnWindowRenderer(SDL_Window* window) : window_(window), inner_(window, false) {}
    // The renderer stops before its window is destroyed, and the video subsystem is quit to pair
    // with the SDL_InitSubSystem in CreateOwnWindowRenderer. The destructor of inner_ runs
    // afterwards and its Stop finds nothing left.
    ~OwnWindowRenderer() override {
        inner_.Stop();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Start(const RendererConfig& c) override { return inner_.Start(c); }
    void Stop() override { inner_.Stop(); }
    bool Running() const override { return inner_.Running(); }
    bool Reset(const RendererConfig& c) override { return inner_.Reset(c); }
    void OutputSize(int& w, int& h) const override { inner_.OutputSize(w, h); }
    TextureId CreateTexture(int w, int h, const void* p, bool opaque) override {
        return inner_.CreateTexture(w, h, p, opaque);
    }
    void DestroyTexture(TextureId t) override { inner_.DestroyTexture(t); }
    bool SupportsBlend(uint32_t fx) const override { return inner_.SupportsBlend(fx); }
    void Clear(uint32_t c) override { inner_.Clear(c); }
    void SetClip(const DeviceRect& r) override { inner_.SetClip(r); }
    void Draw(const DrawBatch& b) override { inner_.Draw(b); }
    PresentResult Present() override {
        // Nobody else takes the window's events; an unread queue would only grow.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return inner_.Present();
    }
    bool ReadPixels(std::vector<uint32_t>& px, int& w, int& h) override {
        return inner_.ReadPixels(px, w, h);
    }

private:
    SDL_Window* window_;
    SdlRenderer inner_;
};

} // namespace

// Returns null when video cannot start or the window cannot be made; each failure undoes the
// subsystem init.
std::unique_ptr<Renderer> CreateOwnWindowRenderer(const char* driver) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    // Framebuffer acceleration is turned off here, the setting that governs how SDL backs the
    // window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window opens hidden at 800x600 and is shown by the first Present.
    SDL_Window* window = SDL_CreateWindow("Kelvora", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 800, 600, SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<OwnWindowRenderer>(window);
}

} // namespace platform::sdl
