/*
 * Caches stretched copies of texture regions, keyed by texture, source rectangle, target size and
 * filter. Find records each request and counts the frames in a row it came. On the second such
 * frame, Make renders the stretch into a target texture, reads it back and uploads it into a
 * streaming texture. EndFrame advances the frame counter and drops entries that went unused too
 * long. Forget and Clear drop copies on demand. bytes_ keeps the total of width*height*4 over the
 * live copies.
 */
#include "platform/sdl/SdlScaledCopies.h"
#include <vector>

namespace platform::sdl {

SDL_Texture* ScaledCopies::Find(SDL_Texture* texture, const SDL_Rect& src, int width, int height,
                                bool linear) {
    // A size of zero or less makes no entry and asks for a normal stretch.
    if (width <= 0 || height <= 0) return nullptr;
    // A new entry starts at lastFrame -2. Asked in frame 0, lastFrame is not frame_-1 (-1), so the
    // run starts at 1. Asked again in frame 1, the run reaches 2 and the copy is made. A skipped
    // frame restarts the run at 1.
    Entry& e = entries_[Key{texture, src.x, src.y, src.w, src.h, width, height, linear}];
    // Several requests in one frame count once.
    if (e.lastFrame != frame_) {
        e.runFrames = e.lastFrame == frame_ - 1 ? e.runFrames + 1 : 1;
        e.lastFrame = frame_;
    }
    // A copy that could not be made, for example over budget, is tried again on each later request
    // while the entry lives.
    if (!e.copy && e.runFrames >= 2) e.copy = Make(texture, src, width, height, linear);
    return e.copy;
}

SDL_Texture* ScaledCopies::Make(SDL_Texture* texture, const SDL_Rect& src, int width, int height,
                                bool linear) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // A 1024x768 copy takes 3,145,728 bytes, so two fit within the 8 MiB budget and a third does
    // not.
    if (bytes_ + bytes > kBudgetBytes) return nullptr;
    // Stretched by SDL into a target, then kept in a texture whose pixels can be read back, so
    // the copy can be drawn by the renderer's own loops too.
    SDL_Texture* stretched = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // The render target, draw colour and draw blend mode are saved because clearing and copying
    // change them; they are restored whether or not the copy worked.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    Uint8 r, g, b, a;
    SDL_BlendMode drawMode;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
    bool ok = stretched && copy && SDL_SetRenderTarget(renderer_, stretched) == 0;
    if (ok) {
        // The target starts fully transparent.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Stretched as it is, alpha and all; tint and blending come when the copy is drawn.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 0xFF, 0xFF, 0xFF);
        SDL_SetTextureAlphaMod(texture, 0xFF);
        SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        const SDL_Rect whole{0, 0, width, height};
        // The stretched pixels are read back from the target, now current.
        ok = SDL_RenderCopy(renderer_, texture, &src, &whole) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                  width * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, drawMode);
    if (stretched) SDL_DestroyTexture(stretched);
    // On any failure the copy texture is destroyed and the budget is left unchanged.
    ok = ok && SDL_UpdateTexture(copy, nullptr, pixels.data(), width * 4) == 0;
    if (!ok) {
        if (copy) SDL_DestroyTexture(copy);
        return nullptr;
    }
    bytes_ += bytes;
    return copy;
}

// The size comes from the key because a copy always has the key's width and height.
void ScaledCopies::Drop(Entry& e, int width, int height) {
    if (!e.copy) return;
    SDL_DestroyTexture(e.copy);
    e.copy = nullptr;
    bytes_ -= size_t(width) * size_t(height) * 4;
}

void ScaledCopies::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 is dropped by the EndFrame that moves frame_ to 111.
        if (it->second.lastFrame + kKeepFrames < frame_) {
            Drop(it->second, std::get<5>(it->first), std::get<6>(it->first));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The scan checks every entry, since the map is not ordered by texture alone.
void ScaledCopies::Forget(SDL_Texture* texture) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (std::get<0>(it->first) == texture) {
            Drop(it->second, std::get<5>(it->first), std::get<6>(it->first));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledCopies::Clear() {
    for (auto& [key, e] : entries_) Drop(e, std::get<5>(key), std::get<6>(key));
    entries_.clear();
}

} // namespace platform::sdl
