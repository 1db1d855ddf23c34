// The table screen's decisions: reveals, overlay, blink, logo, win frame.
#include <gtest/gtest.h>

#include "HandNotation.h"
#include "game/Deal.h"
#include "game/Draw.h"
#include "game/TableRules.h"

namespace {

using gametest::GameTest;

TEST_F(GameTest, CardsTurnFaceUpOneAfterAnotherAfterTheDealAndTheDraw) {
    DealHand(1000);
    for (int k = 1; k <= 5; ++k) {
        // Card k's reveal is due 100 ms plus 200 ms per position after the deal: card 1 at 1300,
        // card 5 at 2100.
        const double due = 1000 + 100 + 200 * k;
        EXPECT_LT(RevealElapsed(k, due - 1), 0) << k;
        EXPECT_EQ(RevealElapsed(k, due), 0) << k;
        // The reveal sound belongs only to the first 30 ms of a reveal. An elapsed time of 29.9
        // counts; 30 or any negative time does not.
        EXPECT_TRUE(RevealSoundDue(RevealElapsed(k, due + 29.9))) << k;
        EXPECT_FALSE(RevealSoundDue(RevealElapsed(k, due + 30))) << k;
        EXPECT_FALSE(RevealSoundDue(RevealElapsed(k, due - 0.5))) << k;
    }
    // Draw at 1500 holding cards 2 and 4: card 4 (due at 1900) goes on with
    // its reveal; cards 1, 3 and 5 restart theirs at 300, 500 and 700 ms.
    Slot(HoldFlags, 2) = 1;
    Slot(HoldFlags, 4) = 1;
    // Held card 2's reveal from the deal was due at 1000 + 100 + 400 = 1500, and the draw leaves
    // that time in place.
    ReplaceUnheldCards(1500);
    EXPECT_EQ(RevealElapsed(1, 1800), 0);
    EXPECT_EQ(RevealElapsed(2, 1500), 0);  // held: its reveal of the deal
    EXPECT_EQ(RevealElapsed(3, 2000), 0);
    EXPECT_EQ(RevealElapsed(4, 1900), 0);
    EXPECT_EQ(RevealElapsed(5, 2200), 0);
}

TEST_F(GameTest, OverlayLiesOnTheCardsOnlyBetweenHandsWithThePointerInTheBand) {
    BetweenGames = 0;
    GameState = 2;
    Credit = 5;
    struct Case {
        double y;
        bool shown;
    };
    // On the band's edges, 116 and 201 are inside and 115 and 202 are outside, while every other
    // condition of the overlay holds.
    for (Case c : {Case{115, false}, Case{116, true}, Case{160, true}, Case{201, true}, Case{202, false}}) {
        PointerY = c.y;
        EXPECT_EQ(OverlayShown(), c.shown) << c.y;
    }
    // With the pointer inside the band, each other condition is then broken alone: no credit, a
    // hand in progress (state 1), and between games.
    PointerY = 160;
    Credit = 0;
    EXPECT_FALSE(OverlayShown());
    Credit = 5;
    GameState = 1;
    EXPECT_FALSE(OverlayShown());
    GameState = 2;
    BetweenGames = 1;
    EXPECT_FALSE(OverlayShown());
}

TEST_F(GameTest, WonLineBlinksFromOneSecondAfterTheDraw) {
    BetweenGames = 0;
    Won[kFlush] = 1;
    struct Case {
        // The cases' own comments read e3 as the time since the draw and ed as the time within the
        // current blink phase.
        double e3, ed;
        bool covered;
    };
    const Case cases[] = {
        {1000, 600, false},  // not yet a second after the draw
        {1001, 500, false},  // shown for the first 500 ms of a phase
        {1001, 501, true},   // then covered
        {5000, 900, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlinkBoxShown(kFlush, c.e3, c.ed), c.covered) << c.e3 << " " << c.ed;
        // The straight was never flagged as won, so its box is never covered, whatever the times.
        EXPECT_FALSE(BlinkBoxShown(kStraight, c.e3, c.ed));
    }
    // A blink phase is over only once its elapsed time passes 800 ms.
    EXPECT_FALSE(BlinkPhaseOver(800));
    EXPECT_TRUE(BlinkPhaseOver(800.5));
    BetweenGames = 1;
    EXPECT_FALSE(BlinkBoxShown(kFlush, 5000, 900));
}

TEST_F(GameTest, LogoStepsEverySecondDrawingAndWrapsPast360) {
    LogoAngle = 0;
    LogoPassCount = 0;
    AdvanceLogo();
    // The first call after a reset only counts a pass. The angle moves by 2 on every second call,
    // and that call sets the count back to 0.
    EXPECT_EQ(LogoAngle, 0);
    EXPECT_EQ(LogoPassCount, 1);
    AdvanceLogo();
    EXPECT_EQ(LogoAngle, 2);
    EXPECT_EQ(LogoPassCount, 0);

    // From 359, one step gives 361, which wraps to 1. From 358, a step lands exactly on 360, which
    // is not wrapped; the next step makes 362, which wraps to 2.
    LogoAngle = 359;
    AdvanceLogo();
    AdvanceLogo();
    EXPECT_EQ(LogoAngle, 1);
    LogoAngle = 358;
    AdvanceLogo();
    AdvanceLogo();
    EXPECT_EQ(LogoAngle, 360);  // exactly 360 stays until the next step
    AdvanceLogo();
    AdvanceLogo();
    EXPECT_EQ(LogoAngle, 2);
}

TEST_F(GameTest, WinFrameAnimatesAfterAPayingWin) {
    BetweenGames = 0;
    Won[kHighPair] = 1;
    EXPECT_FALSE(WinFrameAnimates(1000));
    // The frame animates only when the draw is more than 1000 ms back and a won category pays on
    // the active deck.
    EXPECT_TRUE(WinFrameAnimates(1001));
    DeckSize = 53;  // the high pair pays nothing with the joker's deck
    EXPECT_FALSE(WinFrameAnimates(1001));
    Won[kHighPair] = 0;
    Won[kTwoPairs] = 1;
    EXPECT_TRUE(WinFrameAnimates(1001));
    BetweenGames = 1;
    EXPECT_FALSE(WinFrameAnimates(1001));
    BetweenGames = 0;
    Won[kTwoPairs] = 0;
    // With no category won, the frame stays still however long after the draw.
    EXPECT_FALSE(WinFrameAnimates(5000));
}

TEST(WinFrame, FivePicturesOf300MsThenARestart) {
    struct Case {
        double e, picture;
    };
    // The picture is 0 at exactly 0 and again from 1500 on. In between it is 1110 plus one per
    // full 300 ms, so 900 gives 1113 and 1499 gives 1114.
    const Case cases[] = {{0, 0},       {0.5, 1110},  {299.9, 1110}, {300, 1111}, {599, 1111}, {600, 1112},
                          {900, 1113},  {1199, 1113}, {1200, 1114},  {1499, 1114}, {1500, 0},  {2000, 0}};
    for (const Case& c : cases) EXPECT_EQ(WinFramePicture(c.e), c.picture) << c.e;
    EXPECT_FALSE(WinFrameCycleOver(1499.9));
    EXPECT_TRUE(WinFrameCycleOver(1500));
}

}  // namespace
