/*
 * Loads SDL_mixer through SDL's shared-object loader and fills a MixerLibrary with its functions.
 * Mixer runs Load once under call_once; every later call returns the same pointer, or null if any
 * step failed. Each failure is reported on stderr with SDL's last error.
 */
#include "platform/sdl/MixerLibrary.h"
#include <SDL.h>
#include <cstdio>
#include <mutex>

namespace platform::sdl {
namespace {

template <typename F>
bool Take(void* object, const char* name, F& fn) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    return fn != nullptr;
}

MixerLibrary Load(bool& ok) {
    MixerLibrary m{};
    // The versioned file of the SDL2 build; without it the program runs without sound.
    void* object = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!object) {
        std::fprintf(stderr, "kelvora: no sound: %s\n", SDL_GetError());
        ok = false;
        return m;
    }
    // Every function must resolve. The chain stops at the first missing symbol and sets ok to
    // false, leaving a partly filled struct that Mixer then never hands out.
    ok = Take(object, "Mix_Init", m.Init) && Take(object, "Mix_Quit", m.Quit) &&
         Take(object, "Mix_OpenAudio", m.OpenAudio) && Take(object, "Mix_CloseAudio", m.CloseAudio) &&
         Take(object, "Mix_AllocateChannels", m.AllocateChannels) &&
         Take(object, "Mix_LoadMUS", m.LoadMUS) && Take(object, "Mix_FreeMusic", m.FreeMusic) &&
         Take(object, "Mix_PlayMusic", m.PlayMusic) && Take(object, "Mix_HaltMusic", m.HaltMusic) &&
         Take(object, "Mix_VolumeMusic", m.VolumeMusic) &&
         Take(object, "Mix_LoadWAV_RW", m.LoadWAV_RW) && Take(object, "Mix_FreeChunk", m.FreeChunk) &&
         Take(object, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
         Take(object, "Mix_HaltChannel", m.HaltChannel) && Take(object, "Mix_Playing", m.Playing) &&
         Take(object, "Mix_GetChunk", m.GetChunk) && Take(object, "Mix_Volume", m.Volume);
    if (!ok) std::fprintf(stderr, "kelvora: no sound: %s\n", SDL_GetError());
    return m;
}

} // namespace

const MixerLibrary* Mixer() {
    static bool ok = false;
    static std::once_flag once;
    static MixerLibrary library;
    std::call_once(once, [] { library = Load(ok); });
    return ok ? &library : nullptr;
}

} // namespace platform::sdl
