/*
 * Decides how each screen state draws a frame. FrameRecipe turns a state and a TFrameContext into
 * an ordered list of TFrameStep values, and the window's DeviceRender runs them one by one.
 * DrawsMenuBack supplies the context's menuBack flag. BannerColours gives the fading colours of
 * the combo banner at a given banner position.
 */
#include "shell/FrameRecipe.h"

using S = TFrameStep;

// True only for the menu-type screens listed below; every other state, MainMenu included, gets no
// menu wall from this flag.
bool DrawsMenuBack(TScreen state) {
    switch (state) {
    case TScreen::EnterName: case TScreen::Help: case TScreen::Options: case TScreen::HighScores: case TScreen::ClearScores: case TScreen::ExitGame: case TScreen::CreatePlayer: case TScreen::ChangePlayer: case TScreen::DeletePlayer: case TScreen::SoundOptions:
    case TScreen::GraphicsOptions: case TScreen::ControlsOptions:
        return true;
    default:
        return false;
    }
}

// Order matters because each step draws over the ones before it. For example, Help with menuBack
// set gives MenuBack, Collide, Free, Draw, Move, Gui, HelpPage, AdvanceFixed, Effects and Cursor,
// ten steps in all.
std::vector<TFrameStep> FrameRecipe(TScreen state, const TFrameContext& c) {
    std::vector<TFrameStep> steps;
    // The menu wall goes under everything: drawn before the frame it would be cleared away.
    if (c.menuBack) steps.push_back(S::MenuBack);
    auto add = [&](std::initializer_list<TFrameStep> more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    switch (state) {
    case TScreen::ExitToMenu:
        add({S::BackOpaque, S::Collide, S::Free, S::Draw, S::Overlay, S::CursorMove, S::Gui,
             S::Advance, S::Cursor});
        break;
    case TScreen::Intro:
        add({S::Collide, S::Free, S::Draw, S::Move, S::Advance, S::Effects, S::Cursor});
        break;
    case TScreen::Help:
        add({S::Collide, S::Free, S::Draw, S::Move, S::Gui, S::HelpPage, S::AdvanceFixed,
             S::Effects, S::Cursor});
        break;
    case TScreen::Play:
    case TScreen::LevelStartPause:
        add({S::BackOpaque, S::Collide, S::Free, S::Draw, S::Move, S::Gui, S::Cursor, S::Advance,
             S::Banner, S::Effects});
        break;
    case TScreen::GameOver:
        add({S::BackOpaque, S::Collide, S::Free, S::Draw, S::Move, S::Gui, S::Advance,
             S::Effects});
        break;
    case TScreen::StageComplete:
        add({S::BackOpaque, S::Collide, S::Free, S::Draw, S::Move, S::Gui, S::Advance, S::Effects,
             S::CursorIfVisible});
        break;
    case TScreen::Pause:
        add({S::BackOpaque, S::Collide, S::Free, S::Draw, S::CursorMove, S::Gui, S::Advance,
             S::PauseText, S::Overlay, S::Cursor});
        break;
    case TScreen::YourScore:
    case TScreen::SendScore:
    case TScreen::Country:
        // After the last level the score screens show only the final picture with the GUI and
        // cursor; sprites are then not collided, freed, drawn or moved.
        if (c.finalPictureShown)
            add({S::FinalPicture, S::Gui, S::CursorMove, S::Advance, S::Cursor});
        else
            add({S::BackOpaque, S::Collide, S::Free, S::Draw, S::Move, S::Gui, S::Advance,
                 S::Cursor});
        break;
    case TScreen::SpritesOnly:
        add({S::Collide, S::Free, S::Draw, S::Move, S::Advance, S::Effects});
        break;
    case TScreen::ExitScreen:
        // The exit screen draws no sprites; its own drawing hook runs after the particles advance,
        // and the cursor goes on top.
        add({S::Move, S::Advance, S::ExitScreen, S::Cursor});
        break;
    case TScreen::HowToPlay:
        add({S::BackOpaque, S::Draw, S::CursorMove, S::Gui, S::Advance, S::Effects,
             S::HowToPlayPage, S::Overlay, S::CursorIfVisible});
        break;
    case TScreen::Story:
        add({S::Free, S::Draw, S::Move, S::CursorMove, S::Gui, S::Advance, S::Effects,
             S::CursorIfVisible});
        break;
    case TScreen::Console:
        add({S::BackOpaque, S::Draw, S::Advance, S::Effects, S::Gui});
        break;
    case TScreen::LevelIntro:
    case TScreen::Shop:
        add({S::BackBlend, S::Free, S::Draw, S::Move, S::Gui, S::Cursor, S::Advance, S::Effects});
        break;
    default:
        // Any state without its own case, such as MainMenu, blends the background in only while
        // the story window is showing.
        if (c.storyVisible) steps.push_back(S::BackBlend);
        add({S::Collide, S::Free, S::Draw, S::Move, S::Gui, S::Advance, S::Effects, S::Cursor});
        break;
    }
    return steps;
}

// Above 765 the alpha byte is 1020 minus the position, so the text grows more opaque as the
// position falls toward 765. At 900 it is 120, giving top 0x78FFF000 and bottom 0x78FFFFFF.
bool BannerColours(double position, uint32_t& top, uint32_t& bottom) {
    const int64_t p = int64_t(position);
    if (position > 765) {
        const uint32_t a = uint32_t(1020 - p) & 0xFF;
        top = (a << 24) + 0xFFF000u;
        bottom = (a << 24) + 0xFFFFFFu;
        return true;
    }
    if (position < 765 && position > 510) {
        // Between 510 and 765 the alpha byte is the position minus 510, so the text fades out as
        // the position falls. Subtracting 0x1000 or 1 borrows from that byte: at 610, top is
        // 0x63FFF000 and bottom 0x63FFFFFF.
        const uint32_t a = uint32_t(p - 510) & 0xFF;
        top = (a << 24) - 0x1000u;
        bottom = (a << 24) - 1u;
        return true;
    }
    return false;
}
