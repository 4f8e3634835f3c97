/*
 * Checks the shop screen. objects.CreateShop builds a tshop whose sprites fade in before its form
 * shows; each tick it reads the pointer and MouseHeld to describe, highlight and buy items against
 * the visit's ShopCoins and ShopStock. Each purchase sends a tcoinfly toward the item, where it
 * bursts and chimes. ShopCancelPurchases restores the visit's coins and stock. ShopOk copies them
 * to Coins and SuperBonusCount and starts the fade-out, which ends by running the close callback.
 * ShopRig sets up the session on the Shop screen and adds hover and click helpers.
 */
#include "objects/Shop.h"
#include "objects/ObjectsRig.h"
#include "objects/ShopCoin.h"

namespace {

// closed counts runs of the callback the shop calls when its fade-out ends; the callback also
// switches to LevelIntro.
struct ShopRig : ObjectsRig {
    TGuiForm* form;
    tshop* shop = nullptr;
    int closed = 0;

    // stock is the count owned per item, indexed 1 to 8. PulseCounter 3 holds off a sparkle, and
    // the pointer starts at (10, 10), away from every item.
    ShopRig(int coins, std::array<int, 9> stock = {}) {
        form = AddShopForm();
        state.ScreenState = TScreen::Shop;
        state.Coins = coins;
        state.SuperBonusCount = stock;
        state.PulseCounter = 3;
        PointAt(10, 10);
        shop = objects.CreateShop([this] {
            ++closed;
            state.ScreenState = TScreen::LevelIntro;
        });
    }
    void FadeIn() {
        TickUntil([&] { return shop->FadedIn; });
    }
    // The pointer inside item n's hot zone.
    void Hover(int item) {
        // Aims at the middle of the item's zone, so hits do not depend on the zone edges.
        const tshop::TItem& it = tshop::Items()[item];
        PointAt((it.zoneLeft + it.zoneRight) / 2, (it.zoneTop + it.zoneBottom) / 2);
    }
    // One tick with the button down. A purchase clears MouseHeld, so a held button buys only once.
    void Click() {
        state.MouseHeld = 1;
        Tick();
    }
};

} // namespace

TEST(ShopTest, FadesInThenShowsItsForm) {
    ShopRig rig(0);
    // Alpha starts at 0, and the stock labels lose the form's placeholder text at once.
    EXPECT_EQ(rig.shop->Alpha, 0);
    EXPECT_EQ(rig.Label("SC1"), "");
    EXPECT_EQ(rig.Label("SC8"), "");
    const int ticks = rig.TickUntil([&] { return rig.form->Visible(); });
    EXPECT_EQ(ticks, 84); // 3 per tick up to 252
    EXPECT_TRUE(rig.shop->FadedIn);
    // Item sprites, unavailable marks and coin icons fade in step with the shop.
    EXPECT_EQ(rig.shop->ItemSprites[5]->Alpha, 252);
    EXPECT_EQ(rig.shop->Unavailable[5]->Alpha, 252);
    EXPECT_EQ(rig.shop->CoinIcons[0]->Alpha, 252);
    // Once shown, the form is the root's first child.
    EXPECT_EQ(rig.gui.Root().Child(0), rig.form);
}

TEST(ShopTest, WithoutCoinsOnlyOwnedItemsAreShownAndNothingSells) {
    std::array<int, 9> stock{};
    stock[4] = 2; // owned but unaffordable
    ShopRig rig(0, stock);
    rig.FadeIn();
    for (int i = 1; i <= 8; ++i) {
        // With no coins, only owned items show their sprite; every other item shows its
        // unavailable mark.
        EXPECT_EQ(rig.shop->ItemSprites[i]->Visible, i == 4) << i;
        EXPECT_EQ(rig.shop->Unavailable[i]->Visible, i != 4) << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.shop->CoinIcons[i]->Visible);

    // A click on an item that is neither owned nor affordable does nothing, not even describe it.
    rig.Hover(1);
    rig.Click();
    EXPECT_FALSE(rig.shop->Highlight->Visible);
    EXPECT_EQ(rig.Label("Label1"), "");
    EXPECT_EQ(rig.state.ShopStock[1], 0);

    // An owned item is described and animated on hover, but with 0 coins it is neither highlighted
    // nor sold.
    rig.Hover(4);
    rig.Click();
    EXPECT_FALSE(rig.shop->Highlight->Visible);
    EXPECT_EQ(rig.Label("Label1"), "Reagent. Dissolves one fish of each colour.");
    EXPECT_EQ(rig.Label("Label2"), "2 coins");
    EXPECT_EQ(rig.Label("SC4"), "2");
    EXPECT_EQ(rig.state.ShopStock[4], 2);
    EXPECT_EQ(rig.CountOf<tcoinfly>(), 0);
    EXPECT_TRUE(rig.shop->ItemSprites[4]->DoAnimate);
}

TEST(ShopTest, HoverDescribesAndHighlightsAnAffordableItem) {
    struct Case {
        int item;
        const char *line1, *line2, *price;
        float hx, hy;
    };
    // hx and hy are where each item's highlight must stand.
    const Case cases[] = {
        {1, "Mixtura. Deletes all the fishes of the chosen colour.", "", "3 coins", 534, 54},
        {3, "Electrical discharge. Burns the fishes along the random",
         "line containing the chosen one. ", "1 coin", 289, 306},
        {6, "Pills. Deletes a few fishes of the same colour with the", " chosen one. ", "1 coin",
         450, 306},
        {7, "Ultraviolet. Strikes the whole horizontal line with the", "chosen fish.", "5 coins",
         208, 54},
        {8, "Ultra sound. Terminates the whole vertical column", "containing the chosen fish.",
         "3 coins", 208, 179},
    };
    for (const Case& c : cases) {
        ShopRig rig(5);
        rig.FadeIn();
        rig.Hover(c.item);
        rig.Tick();
        EXPECT_EQ(rig.Label("Label1"), c.line1);
        EXPECT_EQ(rig.Label("Label10"), c.line2);
        EXPECT_EQ(rig.Label("Label2"), c.price);
        EXPECT_TRUE(rig.shop->Highlight->Visible);
        EXPECT_FLOAT_EQ(rig.shop->Highlight->X, c.hx);
        EXPECT_FLOAT_EQ(rig.shop->Highlight->Y, c.hy);
        // Centred on 420 in font 11 (8 pixels a character here).
        auto* line1 = rig.gui.FindControl("Label1");
        // Half the text width is 4 pixels a character, so a centred line starts that far left of
        // 420; the form stands at 0 here.
        EXPECT_EQ(line1->Left(), 420 - int(std::string(c.line1).size()) * 4) << c.item;
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(rig.shop->ItemSprites[i]->DoAnimate, i == c.item);
    }
    // The centre is on the screen, wherever the form stands.
    {
        ShopRig rig(5);
        rig.form->SetLeft(100);
        rig.FadeIn();
        rig.Hover(4);
        rig.Tick();
        const std::string line1 = "Reagent. Dissolves one fish of each colour.";
        // Left is relative to the form. With the form at 100, this 43-character line (344 pixels)
        // gets Left 320 - 172 = 148, which is 248 = 420 - 172 on screen.
        EXPECT_EQ(rig.gui.FindControl("Label1")->Left(), 320 - int(line1.size()) * 4);
        // The empty second line has width 0, so its Left is the form-relative centre itself.
        EXPECT_EQ(rig.gui.FindControl("Label10")->Left(), 320);
    }
    // Away from every item nothing is described.
    ShopRig rig(5);
    rig.FadeIn();
    // (100, 100) lies in no item's zone.
    rig.PointAt(100, 100);
    rig.Tick();
    EXPECT_EQ(rig.Label("Label1"), "");
    EXPECT_FALSE(rig.shop->Highlight->Visible);
}

TEST(ShopTest, AClickBuysOneItemHoweverLongTheButtonIsHeld) {
    ShopRig rig(7);
    rig.FadeIn();
    rig.Hover(5); // price 4
    rig.state.MouseHeld = 1;
    for (int i = 0; i < 20; ++i) rig.Tick(); // nothing sets MouseHeld again while held
    // Four of the seven coins went once, however many ticks the button stayed down.
    EXPECT_EQ(rig.state.ShopStock[5], 1);
    EXPECT_EQ(rig.state.ShopCoins, 3);
    EXPECT_EQ(rig.state.MouseHeld, 0);
    EXPECT_EQ(rig.Label("SC5"), "1");
    // What the visit bought is not the player's until OK.
    EXPECT_EQ(rig.state.Coins, 7);
    EXPECT_EQ(rig.state.SuperBonusCount[5], 0);
    // Now 3 coins short of another: the item, owned, still shows; the click buys nothing.
    rig.Click();
    EXPECT_EQ(rig.state.ShopStock[5], 1);
    EXPECT_FALSE(rig.shop->Highlight->Visible);
    // An owned item keeps its sprite even when it is no longer affordable.
    EXPECT_TRUE(rig.shop->ItemSprites[5]->Visible);
    EXPECT_TRUE(rig.shop->Unavailable[7]->Visible); // 5 coins
}

TEST(ShopTest, PaidCoinFliesToTheItemAndChimes) {
    ShopRig rig(3);
    rig.FadeIn();
    rig.Hover(1);
    rig.Click();
    tcoinfly* coin = nullptr;
    for (TSprite* s : rig.engine.Sprites)
        if (auto* c = dynamic_cast<tcoinfly*>(s)) coin = c;
    ASSERT_NE(coin, nullptr);
    // Each step covers a twentieth of the way from (423, 523) to item 1's point (595, 75), so the
    // coin arrives after about 20 to 21 ticks.
    EXPECT_DOUBLE_EQ(coin->StepX, (423 - 595) / 20.0);
    EXPECT_DOUBLE_EQ(coin->StepY, (523 - 75) / 20.0);
    // Drains the sounds played so far, so Played sees only what the landing plays.
    rig.Sounds();
    const int ticks = rig.TickUntil([&] { return coin->IsDead; });
    EXPECT_NEAR(ticks, 21, 1);
    EXPECT_NEAR(coin->X, 595, 1e-3) << "it bursts on the item";
    EXPECT_NEAR(coin->Y, 75, 1e-3);
    EXPECT_TRUE(rig.Played("ok"));
}

// At 100 frames a second the coin used to fly on past its item and off the screen, and burst
// there. It must land on the item, and burst in sight, at every frame rate.
TEST(ShopTest, APaidCoinLandsOnItsItemAndBurstsInSightAtEveryFrameRate) {
    // Ticks scale with 1/SpeedFactor, about 43 at 0.49 and 17.5 at 1.2, and every rate must still
    // end exactly on the coin point.
    for (const double sf : {0.49, 0.7656, 1.0, 1.2}) {
        for (int item = 1; item <= 8; ++item) {
            SCOPED_TRACE("SpeedFactor " + std::to_string(sf) + ", item " + std::to_string(item));
            ObjectsRig rig;
            rig.state.SpeedFactor = sf;
            const tshop::TItem& it = tshop::Items()[size_t(item)];
            // The arguments are where the coin must land; no shop is involved, only the flight and
            // the burst.
            auto* coin = new tcoinfly(rig.world, it.coinX, it.coinY);
            double lowest = coin->Y, highest = coin->Y;
            const int ticks = rig.TickUntil([&] {
                lowest = std::min(lowest, double(coin->Y));
                highest = std::max(highest, double(coin->Y));
                return coin->IsDead;
            });
            EXPECT_NEAR(ticks, 21 / sf, 2);
            EXPECT_NEAR(coin->X, it.coinX, 1e-3);
            EXPECT_NEAR(coin->Y, it.coinY, 1e-3);
            // The lowest Y seen must not pass the target's Y, which would mean the coin overshot
            // the item.
            EXPECT_GE(lowest, it.coinY - 1e-3) << "never past the item";
            ASSERT_EQ(rig.particles.Count(), 1);
            EXPECT_EQ(rig.particles.Items(0)->Name, "bonus_dead.pss");
            // There must be one burst only, and both it and the coin's whole path must stay within
            // the 600-pixel-high screen.
            EXPECT_GE(rig.particles.Items(0)->Y, 0) << "the burst is on the screen";
            EXPECT_LE(highest, 600);
        }
    }
}

TEST(ShopTest, CancelUndoesEveryPurchaseOfTheVisitAndOkKeepsThem) {
    std::array<int, 9> stock{};
    stock[2] = 1;
    ShopRig rig(10, stock);
    rig.FadeIn();
    // Items 3 and 6 cost 1 and item 2 costs 2, so 10 coins fall to 5, and item 2 goes from 1 owned
    // to 2.
    for (int item : {3, 3, 6, 2}) {
        rig.Hover(item);
        rig.Click();
    }
    EXPECT_EQ(rig.state.ShopCoins, 10 - 1 - 1 - 1 - 2);
    EXPECT_EQ(rig.state.ShopStock[3], 2);
    EXPECT_EQ(rig.state.ShopStock[2], 2);
    rig.Sounds();
    // Cancel plays only the check sound, refunds everything and restores the stock owned on entry.
    rig.objects.ShopCancelPurchases();
    EXPECT_EQ(rig.Sounds(), std::vector<std::string>{"check"});
    EXPECT_EQ(rig.state.ShopCoins, 10);
    EXPECT_EQ(rig.state.ShopStock, stock);
    // The labels refresh on the next tick, and a count of zero shows as an empty label.
    rig.Tick();
    EXPECT_EQ(rig.Label("SC3"), "");
    EXPECT_EQ(rig.Label("SC2"), "1");
    // Cancel leaves the shop open for more buying.
    EXPECT_TRUE(rig.Alive(rig.shop));

    rig.Hover(8);
    rig.Click();
    // Item 8 costs 3, so OK leaves 7 coins and keeps the item 2 that was owned before the visit.
    rig.objects.ShopOk();
    EXPECT_EQ(rig.state.Coins, 7);
    EXPECT_EQ(rig.state.SuperBonusCount[8], 1);
    EXPECT_EQ(rig.state.SuperBonusCount[2], 1);
    EXPECT_FALSE(rig.form->Visible());
    EXPECT_EQ(rig.state.ShopClosing, 1);

    // It fades out, buys nothing more meanwhile, and hands over to the level intro.
    rig.Hover(3);
    rig.state.MouseHeld = 1;
    const int ticks = rig.TickUntil([&] { return rig.closed > 0; });
    EXPECT_EQ(ticks, 79); // 252 down to 15 in steps of 3, then the hand-over
    // The held button over item 3 bought nothing during the fade-out.
    EXPECT_EQ(rig.state.ShopStock[3], 0);
    EXPECT_EQ(rig.state.ShopClosing, 0);
    EXPECT_TRUE(rig.shop->IsDead);
    // Once the shop is dead, the callback does not run again.
    rig.Tick();
    EXPECT_EQ(rig.closed, 1);
    EXPECT_EQ(rig.CountOf<TSprite>(), 1); // only the cursor is left
}

TEST(ShopTest, CoinPileAndCountMakeRoomForTwoDigits) {
    struct Case {
        int coins;
        float x[3];
        const char* text;
        float textX;
    };
    // Up to three coins, the icons are spread around 403: one at 403, two at 383 and 423, three at
    // 363, 403 and 443. From four on, the icons stack at 395 with "X" and the count 40 pixels to
    // the right, and both move 10 left for two digits.
    const Case cases[] = {
        {1, {403, 403, 403}, "", 0},       {2, {383, 383, 423}, "", 0},
        {3, {363, 403, 443}, "", 0},       {4, {395, 395, 395}, "X4", 435},
        {9, {395, 395, 395}, "X9", 435},   {10, {385, 385, 385}, "X10", 425},
        {25, {385, 385, 385}, "X25", 425},
    };
    for (const Case& c : cases) {
        ShopRig rig(c.coins);
        rig.Tick();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(rig.shop->CoinIcons[i]->Visible);
            EXPECT_FLOAT_EQ(rig.shop->CoinIcons[i]->X, c.x[i]) << c.coins << " icon " << i;
            EXPECT_FLOAT_EQ(rig.shop->CoinIcons[i]->Y, 503);
        }
        EXPECT_EQ(rig.shop->CoinText, c.text);
        // The text position is checked only when there is text.
        if (*c.text) {
            EXPECT_FLOAT_EQ(rig.shop->CoinTextX, c.textX);
            EXPECT_FLOAT_EQ(rig.shop->CoinTextY, 512);
        }
    }
}

TEST(ShopTest, SparklesOnThePulseAndLeavesWithItsScreen) {
    ShopRig rig(0);
    rig.Tick();
    EXPECT_EQ(rig.particles.Count(), 0);
    // At 0 the shop starts one sparkle and sets the counter to -1.
    rig.state.PulseCounter = 0;
    rig.Tick();
    EXPECT_EQ(rig.particles.Count(), 1);
    EXPECT_EQ(rig.state.PulseCounter, -1);
    // A screen change without OK still kills the shop and its item sprites on the next tick.
    rig.state.ScreenState = TScreen::Play;
    rig.Tick();
    EXPECT_TRUE(rig.shop->IsDead);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(rig.shop->ItemSprites[i]->IsDead);
}
