#include "platform/sdl/SdlRenderer.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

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

// The blend code as SDL expresses it; ok is false when SDL has no exact equivalent.
SDL_BlendMode ComposeBlend(uint32_t fx, bool& ok) {
    ok = true;
    if (fx == 1) return SDL_BLENDMODE_NONE;
    if (fx == 0x0504) return SDL_BLENDMODE_BLEND;
    const SDL_BlendFactor src = Factor(fx & 0xFF, ok);
    const SDL_BlendFactor dst = Factor((fx >> 8) & 0xFF, ok);
    const SDL_BlendOperation op = Operation((fx >> 16) & 0xFF, ok);
    // Alpha keeps ordinary blending so the frame buffer stays opaque.
    return SDL_ComposeCustomBlendMode(src, dst, op, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The nearest of SDL's built-in modes, for renderers that refuse custom ones.
SDL_BlendMode NearestBuiltIn(uint32_t fx) {
    const uint32_t src = fx & 0xFF, dst = (fx >> 8) & 0xFF, op = (fx >> 16) & 0xFF;
    if (fx == 1 || (src == 1 && dst == 0)) return SDL_BLENDMODE_NONE;
    if (op == 0 && dst == 1) return SDL_BLENDMODE_ADD;
    if (op == 0 && ((src == 8 && dst == 0) || (src == 0 && dst == 2))) return SDL_BLENDMODE_MOD;
    if (op == 0 && src == 8 && dst == 5) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Window* window, bool software) : window_(window), software_(software) {}
    ~SdlRenderer() override { Stop(); }

    bool Start(const RendererConfig& config) override {
        if (renderer_) return true;
        config_ = config;
        if (software_) {
            surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888));
            if (!surface_) return Fail("surface");
            renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
        } else {
            if (!window_) return false;
            Uint32 flags = SDL_RENDERER_ACCELERATED;
            if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
            renderer_ = SDL_CreateRenderer(window_, -1, flags);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) return Fail("renderer");
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }

    void Stop() override {
        for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture.texture);
        textures_.clear();
        clearPending_ = false;
        blendSupport_.clear();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        surface_.reset();
    }

    bool Running() const override { return renderer_ != nullptr; }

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

    void OutputSize(int& width, int& height) const override {
        width = config_.width;
        height = config_.height;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
    }

    TextureId CreateTexture(int width, int height, const void* pixels, bool opaque) override {
        if (!renderer_ || width <= 0 || height <= 0) return 0;
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) return 0;
        if (pixels) SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const TextureId id = nextId_++;
        textures_[id] = Texture{texture, opaque, width, height};
        return id;
    }

    void DestroyTexture(TextureId id) override {
        const auto it = textures_.find(id);
        if (it == textures_.end()) return;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }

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
        SDL_RenderSetClipRect(renderer_, nullptr);
        clearColor_ = color;
        clearPending_ = true;
    }

    void SetClip(const DeviceRect& r) override {
        if (!renderer_) return;
        ClearNow();
        SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_RenderSetClipRect(renderer_, &rect);
    }

    void Draw(const DrawBatch& batch) override {
        if (!renderer_ || batch.vertexCount <= 0) return;
        const Texture* texture = nullptr;
        if (batch.texture) {
            const auto it = textures_.find(batch.texture);
            if (it == textures_.end()) return;
            texture = &it->second;
            SDL_SetTextureScaleMode(texture->texture, batch.linearFilter ? SDL_ScaleModeLinear
                                                                         : SDL_ScaleModeNearest);
        }
        const SDL_BlendMode mode = BlendFor(batch.drawFx);

        vertices_.clear();
        indices_.clear();
        switch (batch.kind) {
        case PrimitiveKind::Triangles:
            DrawTriangles(batch, texture, mode);
            break;
        case PrimitiveKind::Lines:
            for (int i = 0; i + 1 < batch.indexCount; i += 2)
                AddLine(batch.vertices[batch.indices[i]], batch.vertices[batch.indices[i + 1]]);
            break;
        case PrimitiveKind::Points:
            for (int i = 0; i < batch.indexCount; ++i) AddPoint(batch.vertices[batch.indices[i]]);
            break;
        }
        FlushGeometry(texture, mode);
    }

    PresentResult Present() override {
        if (!renderer_) return PresentResult::Failed;
        ClearNow();
        if (software_) return PresentResult::Ok;
        // The window opens hidden; it appears with its first picture.
        if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)) SDL_ShowWindow(window_);
        SDL_RenderPresent(renderer_);
        return PresentResult::Ok;
    }

    bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) override {
        if (!renderer_) return false;
        OutputSize(width, height);
        pixels.assign(size_t(width) * height, 0);
        ClearNow();
        SDL_RenderSetClipRect(renderer_, nullptr);
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                    width * 4) == 0;
    }

private:
    struct Texture {
        SDL_Texture* texture;
        bool opaque;
        int width, height;
    };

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

    // Quads come from the canvas as four corners (top-left, top-right, bottom-right,
    // bottom-left) and the indices 0 1 2 0 2 3. One that is an upright rectangle of one colour,
    // its texture unrotated, is copied as a rectangle: the software renderer does that several
    // times faster than filling triangles. Everything else goes as triangles, in order.
    void DrawTriangles(const DrawBatch& b, const Texture* texture, SDL_BlendMode mode) {
        int i = 0;
        while (i < b.indexCount) {
            SDL_Rect dst, src;
            SDL_RendererFlip flip = SDL_FLIP_NONE;
            if (i + 6 <= b.indexCount && UprightQuad(b, i, texture, dst, src, flip)) {
                const Vertex& v = b.vertices[b.indices[i]];
                FlushGeometry(texture, mode);
                CopyRect(texture, mode, v.color, dst, src, flip);
                i += 6;
                continue;
            }
            const int n = std::min(3, b.indexCount - i);
            for (int k = 0; k < n; ++k) {
                indices_.push_back(int(vertices_.size()));
                vertices_.push_back(Convert(b.vertices[b.indices[i + k]], texture != nullptr));
            }
            i += n;
        }
    }

    bool UprightQuad(const DrawBatch& b, int i, const Texture* texture, SDL_Rect& dst,
                     SDL_Rect& src, SDL_RendererFlip& flip) const {
        const uint16_t* x = b.indices + i;
        if (x[3] != x[0] || x[4] != x[2]) return false;
        const Vertex& a = b.vertices[x[0]];
        const Vertex& c = b.vertices[x[2]];
        const Vertex& p = b.vertices[x[1]];
        const Vertex& q = b.vertices[x[5]];
        if (a.y != p.y || p.x != c.x || c.y != q.y || q.x != a.x) return false;
        if (a.color != p.color || a.color != c.color || a.color != q.color) return false;
        const float shift = texture ? 0.5f : 0.0f;
        const long left = std::lround(a.x + shift), right = std::lround(c.x + shift);
        const long top = std::lround(a.y + shift), bottom = std::lround(c.y + shift);
        if (right <= left || bottom <= top) return false;
        dst = SDL_Rect{int(left), int(top), int(right - left), int(bottom - top)};
        if (!texture) return true;
        if (a.u != q.u || p.u != c.u || a.v != p.v || q.v != c.v) return false;
        // The canvas ends a pattern half a texel short of its far edge.
        const float u0 = std::min(a.u, c.u) * float(texture->width);
        const float u1 = std::max(a.u, c.u) * float(texture->width) + 0.5f;
        const float v0 = std::min(a.v, c.v) * float(texture->height);
        const float v1 = std::max(a.v, c.v) * float(texture->height) + 0.5f;
        src = SDL_Rect{int(std::lround(u0)), int(std::lround(v0)), int(std::lround(u1 - u0)),
                       int(std::lround(v1 - v0))};
        if (src.w <= 0 || src.h <= 0) return false;
        flip = SDL_RendererFlip((a.u > c.u ? SDL_FLIP_HORIZONTAL : 0) |
                                (a.v > c.v ? SDL_FLIP_VERTICAL : 0));
        return true;
    }

    void CopyRect(const Texture* texture, SDL_BlendMode mode, uint32_t color, const SDL_Rect& dst,
                  const SDL_Rect& src, SDL_RendererFlip flip) {
        const SDL_Color c = ColorOf(color);
        // An opaque picture drawn with plain blending and full alpha changes nothing it would
        // not change by a copy.
        if (texture && texture->opaque && mode == SDL_BLENDMODE_BLEND && c.a == 0xFF)
            mode = SDL_BLENDMODE_NONE;
        const bool full = dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= config_.width &&
                          dst.y + dst.h >= config_.height && !SDL_RenderIsClipEnabled(renderer_);
        if (clearPending_ && full && mode == SDL_BLENDMODE_NONE &&
            (!texture || texture->opaque))
            clearPending_ = false;
        ClearNow();
        if (!texture) {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &dst);
            return;
        }
        SDL_SetTextureBlendMode(texture->texture, mode);
        SDL_SetTextureColorMod(texture->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture->texture, c.a);
        if (flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer_, texture->texture, &src, &dst);
        else SDL_RenderCopyEx(renderer_, texture->texture, &src, &dst, 0, nullptr, flip);
    }

    void FlushGeometry(const Texture* texture, SDL_BlendMode mode) {
        if (indices_.empty()) return;
        ClearNow();
        SDL_Texture* t = texture ? texture->texture : nullptr;
        if (t) {
            SDL_SetTextureBlendMode(t, mode);
            SDL_SetTextureColorMod(t, 0xFF, 0xFF, 0xFF);
            SDL_SetTextureAlphaMod(t, 0xFF);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, t, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        vertices_.clear();
        indices_.clear();
    }

    bool Fail(const char* what) {
        std::fprintf(stderr, "kelvora: cannot create the %s: %s\n", what, SDL_GetError());
        surface_.reset();
        return false;
    }

    SDL_BlendMode BlendFor(uint32_t fx) const {
        bool ok = false;
        const SDL_BlendMode mode = ComposeBlend(fx, ok);
        return ok && SupportsBlend(fx) ? mode : NearestBuiltIn(fx);
    }

    static SDL_Color ColorOf(uint32_t c) {
        return SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24)};
    }

    // The canvas puts texel centres on whole device pixels; SDL puts them half a pixel in.
    static SDL_Vertex Convert(const Vertex& v, bool textured) {
        const float shift = textured ? 0.5f : 0.0f;
        return SDL_Vertex{{v.x + shift, v.y + shift}, ColorOf(v.color), {v.u, v.v}};
    }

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
        const float ax = a.x + 0.5f, ay = a.y + 0.5f, bx = b.x + 0.5f, by = b.y + 0.5f;
        float dx = bx - ax, dy = by - ay;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-4f) {
            AddPoint(a);
            return;
        }
        dx /= len;
        dy /= len;
        const float nx = -dy * 0.5f, ny = dx * 0.5f;
        AddQuad(ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny,
                ColorOf(a.color), ColorOf(b.color));
    }

    void AddPoint(const Vertex& p) {
        const float x = std::floor(p.x), y = std::floor(p.y);
        const SDL_Color c = ColorOf(p.color);
        AddQuad(x, y, x + 1, y, x + 1, y + 1, x, y + 1, c, c);
    }

    SDL_Window* window_;
    bool software_;
    RendererConfig config_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
    std::map<TextureId, Texture> textures_;
    bool clearPending_ = false;
    uint32_t clearColor_ = 0;
    mutable std::map<uint32_t, bool> blendSupport_;
    TextureId nextId_ = 1;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace

std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window) {
    return std::make_unique<SdlRenderer>(window, false);
}

std::unique_ptr<Renderer> CreateSoftwareRenderer() {
    return std::make_unique<SdlRenderer>(nullptr, true);
}

} // namespace platform::sdl
