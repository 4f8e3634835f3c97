/*
 * Builds and runs the main window. The constructor wires the device, the archives, the GUI input
 * handlers and the timers. FormCreate then runs the start-up sequence and returns false through
 * Fail, which shows the message and terminates the loop. Each frame-timer tick advances the
 * screen-state machine and then one queued start-up step, while a background loader checks the
 * archive records. CheckStartup turns a loader failure into Fail. Window events reach the device
 * first; close and hide requests are decided by screen state, and all other events go to the GUI.
 */
#include "shell/Unit1.h"
#include "shell/ShellHooks.h"
#include "objects/LevelClock.h"
#include "screens/Console.h"
#include "screens/ShareScreen.h"
#include "engine/GuiControls.h"
#include "engine/GuiLabel.h"
#include "engine/TextUtil.h"
#include "board/Cursor.h"
#include "objects/MenuSprite.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/VirtualKeys.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kDeviceError = "Failed to initialize device!";
constexpr const char* kFormFile = "Data/gfx.fgg";

} // namespace

TForm1::TForm1(platform::Platform& platform, platform::Renderer& renderer, platform::Audio& audio,
               std::filesystem::path folder)
    : Folder(std::move(folder)), Platform(platform), Device(renderer, &platform.window()), Timer(platform.clock()),
      MyCanvas(&Device), Images(&Device), Fonts(&Device, &MyCanvas),
      Keyboard(&platform.keyboard()), Sound(audio, Folder), renderer_(renderer),
      loop_(platform, Timer) {
    Device.SetWidth(800);
    Device.SetHeight(600);
    Timer.SetSpeed(1200.0);
    Timer.SetMaxFPS(100);
    // The frame timer stays off until DeviceInitialize reports that the archives loaded, so no
    // state tick runs on missing data.
    Timer.Enabled = false;
    MyCanvas.SetVertexCache(4096);
    MyCanvas.Antialias = false;
    MyCanvas.Dithering = true;
    // Set before the file names are assigned, so all three archives are opened read-only.
    for (TResDb* db : {&Archive, &Archive2, &Archive3}) db->OpenMode = opReadOnly;
    Archive.SetFileName(InFolder("Data/data.fgg"));
    Archive2.SetFileName(InFolder("Data/gdata.fgg"));
    Archive3.SetFileName(InFolder("Data/data1.fgg"));

    // The window's own input handlers run first; the GUI is fed after them.
    GuiOwner.OnKeyDown = [this](int key, TGuiShift) { Game.KeyHeld[key & 0xFF] = 1; };
    // Key codes are masked to 0..255 to index the key tables. A release also marks KeyReleased,
    // which TimerTimer clears after each state tick.
    GuiOwner.OnKeyUp = [this](int key, TGuiShift) {
        Game.KeyHeld[key & 0xFF] = 0;
        Game.KeyReleased[key & 0xFF] = 1;
    };
    // While SwapLocked is set, a press does not mark the mouse as held. On the exit screen, a left
    // click is turned into logical coordinates through GuiBase (raw coordinates if there is none)
    // before it reaches the hook.
    GuiOwner.OnMouseDown = [this](int button, TGuiShift, int x, int y) {
        if (!Game.SwapLocked) Game.MouseHeld = 1;
        if (button == mbRight) Game.RightButtonHeld = 1;
        if (Game.ScreenState == TScreen::ExitScreen && button == mbLeft && Hooks.ExitScreenPress) {
            const TGuiPoint p = GuiBase ? GuiBase->ToLogical(x, y) : TGuiPoint{x, y};
            Hooks.ExitScreenPress(p.X, p.Y);
        }
    };
    // Releasing any button clears both held flags.
    GuiOwner.OnMouseUp = [this](int, TGuiShift, int, int) {
        Game.MouseHeld = 0;
        Game.RightButtonHeld = 0;
    };
    GuiBase = std::make_unique<TGuiBase>(&GuiOwner);
    // The device's scale turns window pixels into the logical ones the controls sit at.
    GuiBase->SetPublisher(&Device);
    GuiBase->SetCanvas(&MyCanvas);
    GuiBase->SetImages(&Images);
    GuiBase->SetFonts(&Fonts);
    GuiBase->SetClipboard(&platform.clipboard());
    GuiBase->SetKeySets(&KeySets);

    // Both clocks tick every 100 ms, but only Timer3 is enabled here.
    Timer1.Interval = 100;
    Timer3.Interval = 100;
    Timer3.SetEnabled(true);

    Device.OnInitialize = [this](TGfxDevice&, bool& success) { DeviceInitialize(success); };
    Device.OnRender = [this](TGfxDevice&) { DeviceRender(); };
    Timer.OnTimer = [this] { TimerTimer(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer3.OnTimer = [this] { Timer3Timer(); };
    // Both timers are registered with the main loop, which drives them.
    loop_.AddTimer(Timer1);
    loop_.AddTimer(Timer3);
    loop_.OnWindowEvent = [this](const platform::Event& e) { HandleEvent(e); };
    // States and hooks exist before FormCreate enters the intro state.
    DefineStates();
    WireHooks();
}

// Tears down through FormDestroy, which releases the sprite engine before finalising the device.
TForm1::~TForm1() { FormDestroy(); }

// Codes 9, 16, 17, 32..40, 45 and 46 are special. Bindings among them are taken from the special
// set; all other codes are taken from the letter set.
bool TForm1::IsSpecialKey(int code) {
    return code == 9 || code == 16 || code == 17 || (code >= 32 && code <= 40) || code == 45 ||
           code == 46;
}

bool TForm1::FormCreate() {
    // 1-2. Game-state defaults (the layouts and story texts are tables of their own).
    Game.Reset();
    // With FixedSeed set, the generator keeps its construction seed of 1, so runs repeat.
    // Otherwise the clock's tick count seeds it.
    if (!FixedSeed) Random.Seed(Platform.clock().TickCount());

    // 3. The device; nothing else starts without it.
    platform::WindowConfig config;
    config.title = "Kelvora";
    // Prefers dataError_, which DeviceInitialize fills when an archive is missing or damaged, over
    // the generic device message.
    if (!Platform.window().Open(config) || !Device.Initialize())
        return Fail(dataError_.empty() ? kDeviceError : dataError_);

    // 4. Keyboard and display modes.
    Keyboard.Initialize();
    Game.DisplayModes = BuildDisplayModes(Platform.window().DisplayModes());

    // 5. Sound waits until the first frame is out (see the start-up steps below).

    // 6-7. Settings defaults, high scores, key bindings, then the stored settings.
    Game.FreeLetterKeys = TGameState::InitialLetterKeys();
    Game.FreeSpecialKeys = TGameState::InitialSpecialKeys();
    // These defaults are set before LoadSettings so that stored values override them.
    Game.FullScreen = 0, Game.Antialias = 1, Game.VSync = 0, Game.ShowHowToPlay = 1;
    Game.ShowStory = 1, Game.MusicVolume = 250, Game.SoundVolume = 250, Game.ProfileIndex = 0;
    Game.SetScore(0);
    // Hooks are optional; each one is called only when it has been set.
    if (Hooks.ResetHighScores) Hooks.ResetHighScores();
    Game.KeyBindings = Game.DefaultKeyBindings = TGameState::InitialKeyBindings();
    if (Hooks.LoadSettings) Hooks.LoadSettings();

    // 8. The 800x600 mode when the display has it.
    const int mode = FindDisplayMode(Game.DisplayModes, "800x600");
    // If the display lists 800x600, that mode is forced in windowed mode, even over stored
    // full-screen settings. Otherwise nothing is applied here.
    if (mode >= 0) {
        Game.FullScreen = 0;
        Game.DisplayModeIndex = mode;
        if (!ApplyDisplaySettings()) return false;
    }
    // A failed ApplyDisplaySettings has already shown its message through Fail.
    if (!Device.Running()) return false;

    // 9. The screens and their buttons.
    if (const std::string forms = InFolder(kFormFile); !GuiBase->LoadFromFile(forms))
        return Fail(FolderName(forms) +
                    (std::filesystem::exists(forms) ? " is damaged" : " is missing"));
    // Buttons are bound only after the forms file has loaded, because controls are found by name.
    BindButtons();

    // 10. Bound keys are no longer free.
    const std::bitset<256> letters = TGameState::InitialLetterKeys();
    // Lower-case codes are upper-cased by subtracting 32 (for example 'q' 113 becomes 81). The
    // result is removed from FreeLetterKeys only if the initial letter set contains it.
    for (int code : Game.KeyBindings) {
        if (IsSpecialKey(code)) {
            Game.FreeSpecialKeys.reset(size_t(code));
        } else {
            const int upper = code >= 'a' && code <= 'z' ? code - 32 : code;
            if (upper >= 0 && upper < 256 && letters.test(size_t(upper)))
                Game.FreeLetterKeys.reset(size_t(upper));
        }
    }
    // The GUI's key sets receive the free sets only after all bindings have been removed from
    // them.
    KeySets.FreeLetterKeys = Game.FreeLetterKeys;
    KeySets.FreeSpecialKeys = Game.FreeSpecialKeys;

    // 11. Centre the window; canvas and device follow the settings.
    PlaceWindow();
    // Set again because LoadSettings may have changed Antialias and VSync, and
    // ApplyDisplaySettings ran only if the 800x600 mode was found.
    MyCanvas.Antialias = Game.Antialias != 0;
    Device.SetVSync(Game.VSync != 0);

    // 12. Sprites.
    SpriteEngine = std::make_unique<TSpriteEngine>();
    SpriteEngine->Images = &Images;
    SpriteEngine->SetCanvas(&MyCanvas);

    // 14-15. The game's own pointer instead of the system's; music and effects come later.
    Platform.window().ShowSystemCursor(false);

    // 16. Particles draw image 9 of the list.
    Particles = std::make_unique<TXParticleManager>(&MyCanvas, Random);
    // The first DeviceInitialize ran before Particles existed, so it skipped this call; later
    // device starts set the image there again.
    Particles->SetImage(Images.Items(9));
    // Particle definitions come from the first two archives only.
    Particles->LoadFromResDb(Archive);
    Particles->LoadFromResDb(Archive2);

    // 17. Cursor.
    Cursor = new TCursor(SpriteEngine.get(), Platform.window(), Device);
    // World holds raw pointers to the window's parts; FormDestroy replaces it with an empty one
    // when the engine goes.
    World.State = &Game;
    World.Engine = SpriteEngine.get();
    World.Images = &Images;
    World.Fonts = &Fonts;
    World.Canvas = &MyCanvas;
    World.Particles = Particles.get();
    World.Rng = &Random;
    World.Sound = &Sound;
    World.Cursor = Cursor;
    World.Gui = GuiBase.get();
    ShareScreen = std::make_unique<TShareScreen>(&Device);
    ShareScreen->LoadLayout(&Fonts, Folder);

    // 18. The developer console exists only with its switch file.
    for (std::string& line : Game.ConsoleLines) line.clear();
    Game.ConsoleAction = -1;
    std::error_code ec;
    // The error_code overload means an unreadable path leaves the console off instead of throwing.
    ConsoleEnabled = std::filesystem::exists(InFolder(ConsoleSwitchFile), ec);

    // 19.
    States.EnterState(TScreen::Intro);

    // The intro needs two pictures; the rest comes while it plays. The sound opens and loads a
    // piece a frame, the song first so the intro has its music.
    loader_ = std::make_unique<TStartupLoader>();
    // Steps run one per frame in the order added: this one, then one per effect, then songs 2 and
    // 3. Song 1 loads only if Start succeeds, but PlaySong is called either way.
    loader_->AddStep([this] {
        if (Sound.Start()) Sound.LoadSong(1, Game.MusicVolume);
        Sound.PlaySong(1);
    });
    for (int i = 0; i < TSoundSystem::kEffectCount; ++i)
        loader_->AddStep([this, i] { Sound.LoadEffect(i); });
    for (int song : {2, 3}) loader_->AddStep([this, song] { Sound.LoadSong(song, Game.MusicVolume); });
    // The check reads the same archive objects the device loaded from, so they must stay open
    // until FinishStartup or until the loader is destroyed.
    loader_->StartCheck({{FolderName(Archive.FileName()), &Archive},
                         {FolderName(Archive2.FileName()), &Archive2},
                         {FolderName(Archive3.FileName()), &Archive3}});
    // Returns true while the check and the sound steps are still pending; StartupComplete tells
    // when they are done.
    return true;
}

// Always returns false, so callers can write return Fail(...). After it, Closed() reports true.
bool TForm1::Fail(const std::string& message) {
    std::fprintf(stderr, "kelvora: %s\n", message.c_str());
    Platform.messageBox().ShowError("Kelvora", message);
    loop_.Terminate();
    return false;
}

// False until FormCreate has created the loader, and false again after CheckStartup drops it on
// failure.
bool TForm1::StartupComplete() const { return loader_ && loader_->Done(); }

// Blocks until every remaining step has run and the worker has been joined, then reports any
// failure.
void TForm1::FinishStartup() {
    if (!loader_) return;
    loader_->Finish();
    CheckStartup();
}

// After a failure the loader is destroyed, so no further steps run and StartupComplete stays
// false.
void TForm1::CheckStartup() {
    if (!loader_ || loader_->Failure().empty()) return;
    Fail(loader_->Failure());
    loader_.reset();
}

// The engine goes first and the pointers into it are cleared with it. Sound, share screen and
// particles follow, and the device is finalised last.
void TForm1::FormDestroy() {
    if (SpriteEngine) {
        SpriteEngine.reset();
        Cursor = nullptr;
        logo_ = nullptr;
        World = TGameWorld{};
    }
    Sound.Shutdown();
    ShareScreen.reset();
    Particles.reset();
    Device.Finalize();
}

void TForm1::Run(long maxPasses) { loop_.Run(maxPasses); }

// Example: a 1365x768 screen and an 800x600 device give x = lround(282.5) = 283 and y = 84.
void TForm1::PlaceWindow() {
    if (Device.Windowed()) {
        int sw = 0, sh = 0;
        Platform.window().GetScreenSize(sw, sh);
        Platform.window().SetPosition(int(std::lround(sw / 2.0 - Device.Width() / 2.0)),
                                      int(std::lround(sh / 2.0 - Device.Height() / 2.0)));
    } else {
        Platform.window().SetPosition(0, 0);
    }
}

void TForm1::DeviceInitialize(bool& success) {
    // Images first: fonts of an archive load only when its images did. Only the pictures'
    // sizes are read now; their pixels when they are first drawn.
    dataError_.clear();
    // All three archives are tried even after one fails; dataError_ keeps only the text of the
    // first failure.
    auto load = [this](TResDb& db, bool images) {
        int record = -1;
        // Archive3 is read for fonts only. For the other archives, a failed image load skips the
        // font load. record stays -1 unless a load reports a record index, which is why -1 means
        // the archive itself could not be read.
        const bool ok = (!images || Images.LoadFromResDb(db, &record)) && Fonts.LoadFromResDb(db, &record);
        if (!ok && dataError_.empty()) {
            std::error_code ec;
            const std::string name = FolderName(db.FileName());
            if (!std::filesystem::exists(db.FileName(), ec)) dataError_ = name + " is missing";
            else if (record < 0) dataError_ = name + " cannot be read";
            else dataError_ = name + ", record \"" + db.RecordKey(record) + "\": " +
                              RecordErrorText(TRecordError::Damaged);
        }
        return ok;
    };
    const bool ok = load(Archive, true);
    const bool ok2 = load(Archive2, true);
    const bool ok3 = load(Archive3, false);
    success = ok && ok2 && ok3;
    // The frame timer runs only after a fully successful load.
    Timer.Enabled = success;
    // Each device start reloads the images, so the particle image is fetched again.
    if (Particles) Particles->SetImage(Images.Items(9));
}

bool TForm1::ApplyDisplaySettings() {
    auto& modes = Game.DisplayModes;
    // An index out of range, for example 5 with three modes, falls back to mode 0. With no modes
    // at all, the device keeps its current size.
    if (Game.DisplayModeIndex < 0 || Game.DisplayModeIndex >= int(modes.size()))
        Game.DisplayModeIndex = 0;
    if (!modes.empty()) {
        const TDisplayModeEntry& e = modes[size_t(Game.DisplayModeIndex)];
        Device.SetWidth(e.Width());
        Device.SetHeight(e.Height());
    }
    Device.SetWindowed(Game.FullScreen == 0);
    Platform.window().SetFullScreen(Game.FullScreen != 0);
    Platform.window().SetClientSize(Device.Width(), Device.Height());
    if (Device.Windowed()) {
        int sw = 0, sh = 0;
        Platform.window().GetScreenSize(sw, sh);
        // Integer centring: a 1365-wide screen gives (1365-800)/2 = 282, while PlaceWindow's
        // rounding gives 283.
        Platform.window().SetPosition((sw - Device.Width()) / 2, (sh - Device.Height()) / 2);
    }
    MyCanvas.Antialias = Game.Antialias != 0;
    Device.SetVSync(Game.VSync != 0);
    // Initialises only if the device is not already running. On failure the state becomes the exit
    // screen and the error is reported through Fail.
    if (!Device.Running() && !Device.Initialize()) {
        Game.ScreenState = TScreen::ExitScreen;
        return Fail(dataError_.empty() ? kDeviceError : dataError_);
    }
    return true;
}

void TForm1::TimerTimer() {
    // The state tick comes before KeyReleased is cleared, so each release is seen by exactly one
    // state tick.
    States.TickState(Game.ScreenState);
    Game.KeyReleased.fill(0);
    // After the frame: the first one goes out before anything is loaded for later.
    if (loader_ && !loader_->Done()) {
        // One step per frame, after the state tick, so the first intro frame goes out before any
        // start-up step runs.
        loader_->Tick();
        CheckStartup();
    }
}

// Every 100 ms the level clock advances. On the exit screen, the share screen counts down, or else
// ExitCountdown drops by one and stops at 0.
void TForm1::Timer1Timer() {
    RunLevelClock(Game);
    if (Game.ScreenState == TScreen::ExitScreen) {
        if (ShareScreen) ShareScreen->TickCountdown();
        else if (ExitCountdown > 0) --ExitCountdown;
    }
}

void TForm1::Timer3Timer() {
    // PulseCounter goes from 0 to -1 and wraps to 5, so one cycle takes six ticks (600 ms).
    // FlaskTimer counts ticks only while FlaskGrown is set.
    if (--Game.PulseCounter < 0) Game.PulseCounter = 5;
    if (Game.FlaskGrown) ++Game.FlaskTimer;
}

bool TForm1::FormCloseQuery() {
    // Menu screens go to ExitGame, pause goes to ExitToMenu through Go, and play enters ExitToMenu
    // directly; all of these refuse the close. Only the exit screen can allow it: once the share
    // screen permits, or when ExitCountdown reaches 0 without one.
    switch (Game.ScreenState) {
    case TScreen::MainMenu: case TScreen::Help: case TScreen::Options: case TScreen::HighScores: case TScreen::ClearScores: case TScreen::ChooseDifficulty: case TScreen::ChangePlayer: case TScreen::DeletePlayer: case TScreen::SoundOptions:
    case TScreen::GraphicsOptions: case TScreen::ControlsOptions:
        States.Go(TScreen::ExitGame);
        return false;
    case TScreen::Pause:
        States.Go(TScreen::ExitToMenu);
        return false;
    case TScreen::Play:
        States.EnterState(TScreen::ExitToMenu);
        return false;
    case TScreen::ExitScreen:
        return ShareScreen ? ShareScreen->CanClose() : ExitCountdown == 0;
    default:
        return false;
    }
}

void TForm1::HandleEvent(const platform::Event& e) {
    using Type = platform::Event::Type;
    // The device sees every event first, including the ones handled below.
    Device.HandleEvent(e);
    switch (e.type) {
    case Type::CloseRequest:
        // When the close is allowed, the exit link hook runs before the loop ends.
        if (FormCloseQuery()) {
            if (Hooks.OpenExitLink) Hooks.OpenExitLink();
            loop_.Terminate();
        }
        break;
    case Type::Hidden:
    case Type::Minimized:
        // Hiding or minimising pauses only during play.
        if (Game.ScreenState == TScreen::Play) States.EnterState(TScreen::Pause);
        break;
    default:
        // Only events not handled above reach the GUI, so close, hide and minimise events never
        // do.
        GuiOwner.Dispatch(e);
        break;
    }
}

TGuiControl* TForm1::Control(std::string_view name) const {
    // Looked up at each call; returns null when GuiBase is missing or has no control by that name.
    return GuiBase ? GuiBase->FindControl(name) : nullptr;
}

// A shown control is raised to the front and a hidden one is sent to the back, so stacking follows
// the most recent calls.
void TForm1::ShowForm(std::string_view name) {
    if (TGuiControl* c = Control(name)) {
        c->Show();
        c->BringToFront();
    }
}

void TForm1::HideForm(std::string_view name) {
    if (TGuiControl* c = Control(name)) {
        c->Hide();
        c->SendToBack();
    }
}

bool TForm1::FormVisible(std::string_view name) const {
    const TGuiControl* c = Control(name);
    return c && c->Visible();
}

void TForm1::SetLabel(std::string_view name, const std::string& text) {
    // Does nothing when the control is missing or is not a label.
    if (auto* label = dynamic_cast<TGuiLabel*>(Control(name))) label->SetText(text);
}

void TForm1::SetCursorVisible(bool visible) {
    if (Cursor) Cursor->Visible = visible;
}

void TForm1::ResetCursor() {
    if (!Cursor) return;
    // Uses the same image name that CursorImage reports when there is no cursor.
    Cursor->SetImageName("cursor");
    Cursor->ScaleX = Cursor->ScaleY = 1.0f;
}

std::string TForm1::CursorImage() const { return Cursor ? Cursor->ImageName : "cursor"; }

void TForm1::Frame() {
    Device.Render(0, true);
    // Skipped when GuiBase is missing, but Render and Flip still run.
    if (GuiBase) GuiBase->Update();
    Device.Flip();
}

void TForm1::RenderAndPresent() {
    Device.Render(0, true);
    Device.Flip();
}
