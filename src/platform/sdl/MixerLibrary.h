#pragma once
#include <SDL_mixer.h>

namespace platform::sdl {

// SDL_mixer, opened when the sound first starts rather than when the program does: the library
// brings some forty others with it (synthesisers, codecs, sound servers), and loading them all
// before the first frame would keep the window empty for longer.
struct MixerLibrary {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GetChunk) GetChunk;
    decltype(&Mix_Volume) Volume;
};

// The library's functions, loaded on the first call; none when it is not installed (the game
// then plays silently). Stays loaded for the rest of the run.
const MixerLibrary* Mixer();

} // namespace platform::sdl
