/*
 * Plays the game's music and sound effects through the platform audio object, with effects named
 * by a fixed table and songs numbered 1 to 3. Loaded songs and effects are held as platform
 * handles in the songs_ and effects_ arrays. A song asked to play before it is loaded is
 * remembered in waitingSong_, and LoadSong starts it once its handle arrives. Start decides
 * whether Shutdown does anything: Shutdown frees and zeroes the song handles, then closes the
 * device.
 */
#include "sound/SoundSystem.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Effect {
    const char* name;
    const char* file;
};

// Two names differ from their files on purpose: callers and the installed files both rely on them.
constexpr Effect kEffects[TSoundSystem::kEffectCount] = {
    {"check", "Sounds/check.wav"},          {"lostlife", "Sounds/lostlife.wav"},
    {"startlevel", "Sounds/startlevel.wav"}, {"gameover", "Sounds/gameover.wav"},
    {"stagecomplete", "Sounds/stagecomplete.wav"}, {"blowfishka", "Sounds/blowfishka.wav"},
    {"sound", "Sounds/sound.wav"},          {"lightning", "Sounds/lightning.wav"},
    {"lazer", "Sounds/lazzzer.wav"},        {"addpart", "Sounds/addpart.wav"},
    {"bubble", "Sounds/bubble.wav"},        {"firego", "Sounds/firego.wav"},
    {"combogo", "Sounds/combogo.wav"},      {"spricgo", "Sounds/spricgo.wav"},
    {"mixturago", "Sounds/mixturago.wav"},  {"drugsgo", "Sounds/drugsgo.wav"},
    {"mixgo", "Sounds/mixgo.wav"},          {"gotabl", "Sounds/gotabl.wav"},
    {"gotabl2", "Sounds/gotabl2.wav"},      {"clock", "Sounds/clock.wav"},
    {"newcoin", "Sounds/newcoin.wav"},      {"ok", "Sounds/ok.wav"},
    {"selfishka", "Sounds/selectfishka.wav"},
};

constexpr const char* kSongs[3] = {"Sounds/1.xm", "Sounds/2.xm", "Sounds/3.xm"};

} // namespace

TSoundSystem::~TSoundSystem() { Shutdown(); }

int TSoundSystem::MixerVolume(int volume) {
    // Scaled and rounded: 125 gives 125*128/250 = 64, 300 is clamped to 250 and gives 128, and -5
    // gives 0.
    return int(std::lround(std::clamp(volume, 0, 250) * 128.0 / 250.0));
}

int TSoundSystem::EffectSlot(std::string_view name) {
    // Exact, case-sensitive comparison in table order, so "lazer" is found but "lazzzer" (its
    // file's stem) is not.
    for (int i = 0; i < kEffectCount; ++i)
        if (name == kEffects[i].name) return i;
    return -1;
}

const char* TSoundSystem::EffectFile(int slot) {
    return slot >= 0 && slot < kEffectCount ? kEffects[slot].file : nullptr;
}

bool TSoundSystem::Start() {
    // started_ is all Shutdown checks, so a failed open also skips freeing the songs.
    started_ = audio_.Open(44100, 64);
    return started_;
}

void TSoundSystem::LoadMusic(int musicVolume) {
    for (int song = 1; song <= 3; ++song) LoadSong(song, musicVolume);
    PlaySong(1);
}

void TSoundSystem::LoadEffects() {
    for (int i = 0; i < kEffectCount; ++i) LoadEffect(i);
}

void TSoundSystem::LoadSong(int song, int musicVolume) {
    if (song < 1 || song > 3) return;
    platform::MusicId& id = songs_[size_t(song - 1)];
    id = audio_.LoadMusic((folder_ / kSongs[song - 1]).string());
    audio_.SetMusicVolume(id, MixerVolume(musicVolume));
    // For example, PlaySong(2) before song 2 is loaded sets waitingSong_ to 2, and this call then
    // starts it.
    if (waitingSong_ == song) PlaySong(song);
}

void TSoundSystem::LoadEffect(int slot) {
    if (slot < 0 || slot >= kEffectCount) return;
    // Reloading a slot also clears its channel and playing flag.
    effects_[size_t(slot)] = Slot{audio_.LoadSound((folder_ / kEffects[slot].file).string()), -1, false};
}

void TSoundSystem::PlayEffect(std::string_view name, int soundVolume) {
    const int slot = EffectSlot(name);
    if (slot < 0) return;
    Slot& s = effects_[slot];
    // The previous channel is stopped first, so one effect never sounds twice at once.
    if (s.playing) {
        audio_.StopSound(s.sound, s.channel);
        s.channel = -1;
        s.playing = false;
    }
    s.channel = audio_.PlaySound(s.sound);
    // A negative channel means nothing is playing, so the volume is set only on a real channel.
    s.playing = s.channel >= 0;
    if (s.playing) audio_.SetChannelVolume(s.channel, MixerVolume(soundVolume));
}

void TSoundSystem::PlaySong(int song) {
    if (song < 1 || song > 3) return;
    // A zero handle means the song is not loaded yet, so it is kept as waiting instead of played.
    waitingSong_ = songs_[song - 1] == 0 ? song : 0;
    if (songs_[song - 1] != 0) audio_.PlayMusic(songs_[song - 1], true);
}

void TSoundSystem::StopSong(int song) {
    if (song < 1 || song > 3) return;
    if (waitingSong_ == song) waitingSong_ = 0;
    audio_.StopMusic(songs_[song - 1]);
}

void TSoundSystem::SetMusicVolume(int musicVolume) {
    for (platform::MusicId id : songs_) audio_.SetMusicVolume(id, MixerVolume(musicVolume));
}

void TSoundSystem::Shutdown() {
    if (!started_) return;
    for (platform::MusicId& id : songs_) {
        audio_.FreeMusic(id);
        // Zeroed handles make SongId report 0, and a later PlaySong waits for a reload.
        id = 0;
    }
    audio_.Close();
    started_ = false;
}
