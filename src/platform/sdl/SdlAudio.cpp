/*
 * Plays music and sound effects through SDL_mixer behind the Audio interface. Open must succeed
 * before anything loads: it starts SDL's audio subsystem and the mixer, and Close undoes both
 * after halting and freeing everything loaded. Songs and sounds sit in two maps whose ids come
 * from one shared counter starting at 1, so a failed load returns 0. current_ names the song last
 * started, or 0.
 */
#include "platform/sdl/SdlAudio.h"
#include <SDL.h>
#include "platform/sdl/MixerLibrary.h"
#include <cstdio>
#include <map>

namespace platform::sdl {
namespace {

class SdlAudio final : public Audio {
public:
    ~SdlAudio() override { Close(); }

    bool Open(int rate, int channels) override {
        // A second Open keeps the device as it is and ignores the new rate and channel count.
        if (open_) return true;
        mix_ = Mixer();
        if (!mix_) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "kelvora: no sound: %s\n", SDL_GetError());
            return false;
        }
        mix_->Init(MIX_INIT_MOD);
        // Output opens in stereo with 1024-sample buffers; channels is passed on only to
        // AllocateChannels.
        if (mix_->OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "kelvora: no sound: %s\n", SDL_GetError());
            // Ending the subsystem again keeps SDL's count of audio starts balanced when the mixer
            // fails.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mix_->AllocateChannels(channels);
        open_ = true;
        return true;
    }

    void Close() override {
        if (!open_) return;
        mix_->HaltMusic();
        mix_->HaltChannel(-1);
        // Halting first means no song or chunk is freed while the mixer is still playing it.
        for (auto& [id, m] : music_) mix_->FreeMusic(m.music);
        for (auto& [id, c] : sounds_) mix_->FreeChunk(c);
        music_.clear();
        sounds_.clear();
        mix_->CloseAudio();
        mix_->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
        current_ = 0;
    }

    MusicId LoadMusic(const std::string& path) override {
        if (!open_) return 0;
        Mix_Music* m = mix_->LoadMUS(path.c_str());
        if (!m) return 0;
        music_[next_] = Song{m, MIX_MAX_VOLUME};
        return next_++;
    }

    void FreeMusic(MusicId id) override {
        const auto it = music_.find(id);
        if (it == music_.end()) return;
        // The song is halted before it is freed, and clearing current_ keeps later calls from
        // addressing it.
        if (current_ == id) {
            mix_->HaltMusic();
            current_ = 0;
        }
        mix_->FreeMusic(it->second.music);
        music_.erase(it);
    }

    void PlayMusic(MusicId id, bool loop) override {
        const auto it = music_.find(id);
        if (it == music_.end()) return;
        // Each song keeps its own volume, applied before it starts because the mixer has a single
        // music volume.
        mix_->VolumeMusic(it->second.volume);
        // A loop count of -1 repeats forever and 1 plays once; current_ changes only when playback
        // really began.
        if (mix_->PlayMusic(it->second.music, loop ? -1 : 1) == 0) current_ = id;
    }

    void StopMusic(MusicId id) override {
        // Only the song now playing is stopped; id 0 never matches, so it does nothing.
        if (id != 0 && id == current_) {
            mix_->HaltMusic();
            current_ = 0;
        }
    }

    void SetMusicVolume(MusicId id, int volume) override {
        const auto it = music_.find(id);
        if (it == music_.end()) return;
        it->second.volume = volume;
        if (current_ == id) mix_->VolumeMusic(volume);
    }

    SoundId LoadSound(const std::string& path) override {
        if (!open_) return 0;
        // The argument 1 lets the mixer close the file stream once it has read it.
        Mix_Chunk* c = mix_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!c) return 0;
        sounds_[next_] = c;
        return next_++;
    }

    int PlaySound(SoundId id) override {
        const auto it = sounds_.find(id);
        if (it == sounds_.end()) return -1;
        // Channel -1 takes any free channel, 0 loops plays once and -1 ticks sets no time limit;
        // the caller keeps the returned channel, or -1, to stop the sound later.
        return mix_->PlayChannelTimed(-1, it->second, 0, -1);
    }

    void StopSound(SoundId id, int channel) override {
        const auto it = sounds_.find(id);
        if (it == sounds_.end() || channel < 0) return;
        // The channel may have passed to another sound since PlaySound, so it is halted only while
        // it still plays this chunk.
        if (mix_->Playing(channel) && mix_->GetChunk(channel) == it->second) mix_->HaltChannel(channel);
    }

    void SetChannelVolume(int channel, int volume) override {
        if (open_ && channel >= 0) mix_->Volume(channel, volume);
    }

private:
    const MixerLibrary* mix_ = nullptr; // set once the sound is open
    struct Song {
        Mix_Music* music;
        int volume;
    };
    bool open_ = false;
    std::map<MusicId, Song> music_;
    std::map<SoundId, Mix_Chunk*> sounds_;
    MusicId current_ = 0;
    int next_ = 1;
};

} // namespace

std::unique_ptr<Audio> CreateSdlAudio() { return std::make_unique<SdlAudio>(); }

} // namespace platform::sdl
