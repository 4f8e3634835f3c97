#pragma once
#include "platform/Renderer.h"
#include <memory>

struct SDL_Window;

namespace platform::sdl {

// A renderer drawing into the game window with SDL's accelerated renderer.
std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window);
// A renderer drawing into memory with SDL's software renderer: screenshots, no window needed.
std::unique_ptr<Renderer> CreateSoftwareRenderer();
// A window of its own (shown with its first frame) and a renderer of the named SDL driver
// ("opengl", "software", ...) in it, for measuring a renderer from the headless runner. Needs a
// display; none when the window or driver cannot be had.
std::unique_ptr<Renderer> CreateOwnWindowRenderer(const char* driver);

} // namespace platform::sdl
