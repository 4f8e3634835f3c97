#pragma once
#include <SDL.h>
#include <cstdint>

namespace platform::sdl {

// The blend code (source factor in byte 0, destination factor in byte 1, operation in byte 2) as
// SDL expresses it; ok is false when SDL has no exact equivalent.
SDL_BlendMode ComposeBlend(uint32_t drawFx, bool& ok);
// The nearest of SDL's built-in modes, for renderers that refuse custom ones.
SDL_BlendMode NearestBuiltIn(uint32_t drawFx);

} // namespace platform::sdl
