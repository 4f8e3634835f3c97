/*
 * Checks TCursor against a headless device set to a chosen size. The cursor is placed in 800x600
 * logical pixels from the window's mouse, offset by 20 for item images, and kept above every other
 * sprite. CursorRig gives each case its own renderer, window, device and engine, and adds the
 * cursor to that engine.
 */
#include "engine/GfxDevice.h"
#include "engine/GfxSprite.h"
#include "board/Cursor.h"
#include "objects/MenuSprite.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/RecordingRenderer.h"
#include <gtest/gtest.h>

namespace {

struct CursorRig {
    platform::headless::RecordingRenderer renderer;
    platform::headless::ScriptedWindow window;
    TGfxDevice device{renderer};
    TSpriteEngine engine;
    TCursor* cursor;
    CursorRig(int width, int height) {
        device.SetWidth(width);
        device.SetHeight(height);
        EXPECT_TRUE(device.Initialize());
        cursor = new TCursor(&engine, window, device); // the engine owns it
    }
};

} // namespace

TEST(CursorTest, FollowsTheMouseInLogicalPixels) {
    struct Case {
        int width, height, mouseX, mouseY;
        const char* image;
        float x, y;
    };
    // The scale is size / (800, 600), so at 1024x768 the mouse at (512, 384) is logical (400,
    // 300).
    const Case cases[] = {
        {800, 600, 100, 50, "cursor", 100, 50},
        {1024, 768, 512, 384, "cursor", 400, 300},
        // An armed item's point (20, 20) lies under the mouse at every size.
        {1024, 768, 512, 384, "itemz3", 400 - 20, 300 - 20},
        {800, 600, 10, 10, "ITEMZ1", -10, -10},
    };
    for (const Case& c : cases) {
        CursorRig rig(c.width, c.height);
        rig.window.mouseX = c.mouseX;
        rig.window.mouseY = c.mouseY;
        rig.cursor->SetImageName(c.image);
        // The cursor's position is read back after one engine pass.
        rig.engine.Move(0.001f);
        EXPECT_NEAR(rig.cursor->X, c.x, 1e-3) << c.image << " " << c.width;
        EXPECT_NEAR(rig.cursor->Y, c.y, 1e-3) << c.image << " " << c.width;
        // The spot pointed at is the mouse, whatever the image.
        EXPECT_NEAR(rig.cursor->HotX, c.mouseX / (c.width / 800.0f), 1e-3);
        EXPECT_NEAR(rig.cursor->HotY, c.mouseY / (c.height / 600.0f), 1e-3);
    }
}

TEST(CursorTest, LiesAboveEverySpriteAndMenuSpritesStayStill) {
    CursorRig rig(800, 600);
    auto* logo = new TMenuSprite(&rig.engine, 150.5, 80.25, "logo");
    auto* top = new TSprite(&rig.engine);
    top->SetZ(999);
    // The cursor stays the last item in the engine even though two sprites were made after it. Its
    // Z of 1000 stays above the 999 set here.
    EXPECT_EQ(rig.engine.Items(rig.engine.Count() - 1), rig.cursor);
    EXPECT_EQ(rig.cursor->Z, 1000);
    EXPECT_FALSE(rig.cursor->DoAnimate);
    EXPECT_EQ(logo->Z, 500);
    EXPECT_EQ(logo->Alpha, 0);
    // A full second of movement leaves the menu sprite at its fractional start.
    rig.engine.Move(1.0f);
    EXPECT_FLOAT_EQ(logo->X, 150.5f);
    EXPECT_FLOAT_EQ(logo->Y, 80.25f);
}
