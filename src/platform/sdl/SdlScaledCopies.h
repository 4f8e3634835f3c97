#pragma once
#include <SDL.h>
#include <cstddef>
#include <map>
#include <tuple>

namespace platform::sdl {

// Pictures drawn at one size other than their own, frame after frame (a board backdrop at 0.92,
// greyed items at 0.7), kept ready at that size: SDL's software renderer stretches several times
// slower than it copies. A size seen in two frames running gets its copy; a copy not used for a
// second is dropped, and the copies together stay under a budget.
class ScaledCopies {
public:
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies() { Clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    static constexpr size_t kBudgetBytes = 8u << 20;
    static constexpr int kKeepFrames = 100;

    // A texture holding `src` of `texture` stretched to width x height, to be copied whole and
    // unstretched in its place; null to stretch as asked.
    SDL_Texture* Find(SDL_Texture* texture, const SDL_Rect& src, int width, int height, bool linear);
    void EndFrame();
    // Drops the copies of a texture about to be destroyed.
    void Forget(SDL_Texture* texture);
    void Clear();
    size_t Bytes() const { return bytes_; }

private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int, bool>;
    struct Entry {
        SDL_Texture* copy = nullptr;
        int lastFrame = -2;
        int runFrames = 0; // frames in a row it was asked for
    };
    SDL_Texture* Make(SDL_Texture* texture, const SDL_Rect& src, int width, int height, bool linear);
    void Drop(Entry& e, int width, int height);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    int frame_ = 0;
    size_t bytes_ = 0;
};

} // namespace platform::sdl
