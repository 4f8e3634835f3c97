// What the player must read or see stands out from what is drawn behind it, measured in the
// pixels of real frames (the SDL software renderer): the story and level-intro texts, the final
// picture's fireworks, the main menu's sparkle beside the buttons' captions, and the first
// how-to-play page's text clear of its panel's edge.
#include "engine/GfxFonts.h"
#include "engine/GuiLabel.h"
#include "engine/XParticles.h"
#include "objects/TitleDoctor.h"
#include "shell/Unit1.h"
#include "support/GameFolder.h"
#include "tools/runner/GameRunner.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct TRgb {
    int r, g, b;
};

// A game colour: red in byte 0.
TRgb FromGame(TGfxColor c) { return {int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)}; }
// A pixel read back from the renderer: ARGB, blue in byte 0.
TRgb FromFrame(uint32_t p) { return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)}; }

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(TRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(TRgb a, TRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TBox {
    int left, top, right, bottom; // right and bottom excluded
};

class ReadabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<TGameRunner>(folder.Path(), 7, true);
        ASSERT_TRUE(runner->Start());
        game().Profiles[0] = "Ida";
        game().ProfileCount = 1;
        game().PlayerName = "Ida";
    }
    TForm1& form() { return runner->Form(); }
    TGameState& game() { return form().Game; }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) runner->RunFrames(1);
        return done();
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(form().Device.Renderer().ReadPixels(pixels, w, h));
        EXPECT_EQ(w, 800);
        return pixels;
    }
    TRgb At(const std::vector<uint32_t>& pixels, int x, int y) {
        return FromFrame(pixels[size_t(y) * 800 + size_t(x)]);
    }
    // The last frame, and the next one drawn without the form: what lies behind its texts.
    struct TFrames {
        std::vector<uint32_t> shown, behind;
    };
    TFrames WithAndWithout(TGuiControl* control) {
        TFrames frames;
        frames.shown = Pixels();
        control->Hide();
        runner->RunFrames(1);
        frames.behind = Pixels();
        control->Show();
        runner->RunFrames(1);
        return frames;
    }
    TGuiLabel* Label(const std::string& name) {
        auto* label = dynamic_cast<TGuiLabel*>(form().Control(name));
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
    // Where a one-line label's text is drawn: its width and glyph height in the label's font,
    // placed by the label's alignment (left, 4 pixels in, or centred) and centred vertically.
    TBox TextBox(TGuiLabel& label) {
        TGfxFont* font = label.Font.Prepare(&form().Fonts);
        EXPECT_NE(font, nullptr) << label.Name;
        if (!font) return {};
        const float w = font->TextWidth(label.Text()), h = font->TextHeight("");
        const TIntRect r = label.ScreenRect();
        const int left = label.Alignment == 2 ? int((r.Left + r.Right - w) / 2) : r.Left + 4;
        const int top = r.Top + int((float(r.Bottom - r.Top) - h) / 2) + label.TextAdjust;
        return {left, top, left + int(std::ceil(w)), top + int(std::ceil(h))};
    }
    // The pixels of the label's text: those of its glyph box that the text changes. Empty when
    // it draws nothing.
    TBox Ink(const TFrames& frames, TGuiLabel& label) {
        const TBox box = TextBox(label);
        TBox ink{800, 600, -1, -1};
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, 600); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, 800); ++x) {
                const size_t i = size_t(y) * 800 + size_t(x);
                if (frames.shown[i] == frames.behind[i]) continue;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
        return ink;
    }
    // The lowest contrast between the label's text colours and any pixel behind its text.
    double WorstContrast(const TFrames& frames, TGuiLabel& label) {
        const TBox ink = Ink(frames, label);
        EXPECT_LT(ink.left, ink.right) << label.Name << " draws no text";
        double worst = 21;
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x)
                for (TGfxColor c : {label.Font.TopColor, label.Font.BottomColor})
                    worst = std::min(worst, Contrast(FromGame(c), At(frames.behind, x, y)));
        return worst;
    }

    TGameFolder folder{"readability"};
    std::unique_ptr<TGameRunner> runner;
};

} // namespace

// Body text against its background needs 4.5:1.
TEST_F(ReadabilityTest, StoryAndLevelIntroTextsStandOutFromTheirPanels) {
    form().States.EnterState(TScreen::Story);
    ASSERT_TRUE(RunUntil([&] { return Label("Label11")->Visible(); }, 1500));
    runner->RunFrames(5);
    const TFrames story = WithAndWithout(form().Control("scr_story"));
    int lines = 0;
    for (int i = 11; i <= 35; ++i) {
        TGuiLabel* label = Label("Label" + std::to_string(i));
        if (!label || !label->Visible() || label->Text().empty()) continue;
        ++lines;
        EXPECT_GE(WorstContrast(story, *label), 4.5) << label->Name << ": " << label->Text();
    }
    EXPECT_GT(lines, 10);

    form().Click("b_story_next");
    ASSERT_TRUE(RunUntil([&] { return game().ScreenState == TScreen::LevelIntro && !Label("story5")->Text().empty(); },
                         2000));
    runner->RunFrames(5);
    const TFrames intro = WithAndWithout(form().Control("G_history"));
    for (const char* name : {"Label7", "story1", "story2", "story3", "story4", "story5"}) {
        TGuiLabel* label = Label(name);
        ASSERT_NE(label, nullptr);
        EXPECT_GE(WorstContrast(intro, *label), 4.5) << name << ": " << label->Text();
    }
}

// Stars drawn by adding light vanish in a light picture; they must be drawn in colours that
// stand out from its light background (3:1, as for any graphic that must be seen).
TEST_F(ReadabilityTest, FireworksShowOnTheFinalPicture) {
    game().LevelNumber = 16;
    form().States.Go(TScreen::Play);
    runner->RunFrames(20);
    form().Hooks.CreateFinalPicture();
    runner->RunFrames(3);
    const std::vector<uint32_t> picture = Pixels();

    const TParticleScript* script = form().Particles->FindScript("vdfvd.pss");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->DrawFx, 0x0504u) << "blended over the picture, not added to it";
    // Every star's colour lies between the start and the middle colour.
    for (const double share : {0.0, 0.5, 1.0}) {
        auto mix = [&](int shift) {
            const int a = int(script->ColorStart >> shift & 0xFF);
            const int b = int(script->ColorMiddle >> shift & 0xFF);
            return int(std::lround(a + (b - a) * share));
        };
        const TRgb star{mix(0), mix(8), mix(16)};
        // Against the picture's light parts: its walls, which most of the sky above them is.
        int seen = 0, total = 0;
        for (int y = 0; y < 600; y += 4)
            for (int x = 0; x < 800; x += 4) {
                if (Luminance(At(picture, x, y)) < 0.6) continue;
                ++total;
                seen += Contrast(star, At(picture, x, y)) >= 3.0;
            }
        ASSERT_GT(total, 800 * 600 / 16 / 2) << "the picture is mostly light";
        EXPECT_GE(seen, total * 95 / 100) << "a star of share " << share << " is lost on "
                                          << 100 - 100 * seen / total << "% of the light parts";
    }
}

// The hall's sparkle falls on lenses beside the menu's buttons, never on their captions.
TEST_F(ReadabilityTest, TheMenuSparkleFallsBesideTheButtons) {
    form().States.Go(TScreen::MainMenu);
    runner->RunFrames(2);
    for (const char* name : {"b_mainmenu_startgame", "b_mainmenu_highscore", "b_mainmenu_options",
                             "b_mainmenu_help", "b_mainmenu_presshere", "b_mainmenu_exit",
                             "b_mainmenu_logo", "hello"}) {
        const TIntRect r = form().Control(name)->ScreenRect();
        for (const Ttitledoctor::TSpot& spot : Ttitledoctor::SparkleSpots()) {
            // The sparkle's stars reach about 20 pixels from their spot.
            const int dx = std::max({r.Left - spot.x, 0, spot.x - r.Right});
            const int dy = std::max({r.Top - spot.y, 0, spot.y - r.Bottom});
            EXPECT_GE(std::max(dx, dy), 20) << name << " and the spot " << spot.x << "," << spot.y;
        }
    }
}

TEST_F(ReadabilityTest, TheFirstHowToPlayLineStandsClearOfThePanelsEdge) {
    form().States.Go(TScreen::Play);
    runner->RunFrames(20);
    form().States.EnterState(TScreen::HowToPlay);
    runner->RunFrames(2);
    TGuiLabel* first = Label("Label3");
    ASSERT_FALSE(first->Text().empty());
    const TFrames frames = WithAndWithout(first);
    const TBox ink = Ink(frames, *first);
    ASSERT_LT(ink.left, ink.right) << "the line is drawn";
    // The panel's inner edge: the last dark line of its frame, straight above the text.
    const int panelTop = form().Control("p_howtoplay")->ScreenRect().Top;
    const int x = (ink.left + ink.right) / 2;
    int edge = panelTop;
    for (int y = panelTop; y < ink.top; ++y)
        if (Luminance(At(frames.behind, x, y)) < 0.1) edge = y;
    EXPECT_GE(ink.top - edge, 8) << "the text starts " << ink.top - edge - 1
                                 << " pixels below the panel's edge";
}
