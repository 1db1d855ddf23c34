// The frame loop's rules: volumes, bet, payment, deal, cash-out, game over,
// hold debounce, deck change, and the pointer moved by the buttons.
#include <gtest/gtest.h>

#include "HandNotation.h"
#include "game/Deal.h"
#include "game/PayTables.h"
#include "game/PointerMotion.h"
#include "game/TurnRules.h"

namespace {

using gametest::GameTest;

TEST_F(GameTest, VolumesStepByOneHundredthWithinTheirRange) {
    for (int turn = 0; turn < 150; ++turn) AdjustVolumes(true, false, true, false);
    // The bound is checked before each 0.01 step, so after many steps a volume may end within one
    // step of it.
    EXPECT_NEAR(MusicVolume, 0, 0.0101);
    EXPECT_NEAR(SoundVolume, 0, 0.0101);
    const double low = MusicVolume;
    AdjustVolumes(true, false, false, false);
    EXPECT_EQ(MusicVolume, low);  // no further down once at or below 0
    for (int turn = 0; turn < 150; ++turn) AdjustVolumes(false, true, false, true);
    EXPECT_NEAR(MusicVolume, 1, 0.0101);
    EXPECT_NEAR(SoundVolume, 1, 0.0101);
    MusicVolume = 0.5;
    // The music-down key acts before the music-up key in the same call, so the two steps cancel.
    AdjustVolumes(true, true, false, false);  // both keys: down, then up again
    EXPECT_DOUBLE_EQ(MusicVolume, 0.5);
}

TEST_F(GameTest, BetFallsToTheCreditOnlyAfterTheHand) {
    Credit = 0;
    Bet = 3;
    GameState = 2;
    // The bet drops to the credit only in state 2 and only strictly after the second time: 1451
    // against 1450 lowers it, 1450 does not.
    LowerBetToCredit(1450, 1450);
    EXPECT_EQ(Bet, 3);
    LowerBetToCredit(1451, 1450);
    EXPECT_EQ(Bet, 0);
    Credit = 2;
    Bet = 3;
    GameState = 1;
    LowerBetToCredit(5000, 1500);
    EXPECT_EQ(Bet, 3);
    GameState = 2;
    LowerBetToCredit(5000, 1500);
    EXPECT_EQ(Bet, 2);
    // The game-over message is read after RefreshGains. It stays hidden with a credit of 2 and
    // shows once the credit and the lowered bet are both 0.
    RefreshGains();
    EXPECT_FALSE(GameOverShown());
    Credit = 0;
    LowerBetToCredit(5000, 1500);
    RefreshGains();
    EXPECT_TRUE(GameOverShown());
}

TEST_F(GameTest, BetButtonsStayWithinOneToTenAndTheCredit) {
    struct Case {
        double bet, credit;
        bool down, up;
    };
    // The bet goes down only above 1. It goes up only below both 10 and the credit, so a bet of 3
    // on a credit of 3 cannot rise.
    const Case cases[] = {{1, 10, false, true}, {2, 10, true, true},  {10, 20, true, false},
                          {3, 3, true, false},  {3, 4, true, true},   {1, 1, false, false}};
    for (const Case& c : cases) {
        Bet = c.bet;
        Credit = c.credit;
        EXPECT_EQ(BetCanGoDown(), c.down) << c.bet << "/" << c.credit;
        EXPECT_EQ(BetCanGoUp(), c.up) << c.bet << "/" << c.credit;
    }
    GameState = 2;
    BetRepeatTime = 1000;
    // The bet buttons repeat only in state 2 and only more than 140 ms after BetRepeatTime: 1140.5
    // qualifies, 1140 does not.
    EXPECT_FALSE(BetButtonsDue(1140));
    EXPECT_TRUE(BetButtonsDue(1140.5));
    GameState = 1;
    EXPECT_FALSE(BetButtonsDue(5000));
}

TEST_F(GameTest, TimersOfTheHandAfterTheDraw) {
    GameState = 2;
    WinPending = 1;
    WinSoundPending = 1;
    WinSoundDelay = 1000;
    // The payment waits until more than 1000 ms after the draw. The win sound waits until after
    // WinSoundDelay, and each is due only while its pending flag is set.
    EXPECT_FALSE(PaymentDue(1000, 1000));
    EXPECT_TRUE(PaymentDue(1001, 1001));
    EXPECT_FALSE(WinSoundDue(1000));
    EXPECT_TRUE(WinSoundDue(1000.5));
    WinPending = 0;
    WinSoundPending = 0;
    EXPECT_FALSE(PaymentDue(5000, 5000));
    EXPECT_FALSE(WinSoundDue(5000));

    Credit = 1;
    // A new deal needs state 2, some credit and more than 1200 ms since the draw.
    EXPECT_FALSE(DealPossible(1200, 1200));
    EXPECT_TRUE(DealPossible(1201, 1201));
    Credit = 0;
    EXPECT_FALSE(DealPossible(5000, 5000));
    Credit = 1;
    GameState = 1;
    EXPECT_FALSE(DealPossible(5000, 5000));
}

TEST_F(GameTest, CashOutOfferedAfterAHandThatBeatsTheHighScore) {
    HighScore = 12;
    Credit = 13;
    GameState = 2;
    // The cash-out needs BetweenGames cleared by a deal, a credit strictly above HighScore and
    // state 2.
    EXPECT_FALSE(CashOutOffered());  // before the first deal of the game
    BetweenGames = 0;
    EXPECT_TRUE(CashOutOffered());
    Credit = 12;
    EXPECT_FALSE(CashOutOffered());
    Credit = 13;
    GameState = 1;
    EXPECT_FALSE(CashOutOffered());
}

TEST_F(GameTest, DealWithTheBetAboveTheCreditStakesTheCredit) {
    Credit = 1;
    Bet = 3;
    DealHand(100);
    // The stake is the whole credit of 1, so the bet drops to 1 and the credit to 0 before the
    // hand starts.
    EXPECT_EQ(Bet, 1);
    EXPECT_EQ(Credit, 0);
    EXPECT_EQ(GameState, 1);
    EXPECT_EQ(BetweenGames, 0);
}

TEST_F(GameTest, HoldToggleWaitsForTheDebounceTime) {
    HoldToggleTime[3] = 1000;
    EXPECT_FALSE(HoldToggleDue(3, 1400));
    EXPECT_TRUE(HoldToggleDue(3, 1400.5));
    // Each card has its own toggle time. Card 2's time is not set in this test, so at 1400 it is
    // already due.
    EXPECT_TRUE(HoldToggleDue(2, 1400));
}

TEST_F(GameTest, DeckChangesWithItsPayTableAtMostEvery500Ms) {
    DeckChoiceTime = 0;
    // A deck change is due only more than 500 ms after DeckChoiceTime.
    EXPECT_FALSE(DeckChangeDue(500));
    EXPECT_TRUE(DeckChangeDue(501));
    ChangeDeck(53, 501);
    EXPECT_EQ(DeckSize, 53);
    EXPECT_EQ(DeckChoiceTime, 501);
    for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(ActivePay[k], kPay53[k]);
    // 900 is only 399 ms after the change at 501, so no change is due.
    EXPECT_FALSE(DeckChangeDue(900));
    // ChangeDeck does not check whether a change is due; it installs the pay table of the new deck
    // at once.
    ChangeDeck(52, 1100);
    for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(ActivePay[k], kPay52[k]);
}

TEST_F(GameTest, ButtonsMoveThePointerOnePixelPerDrawingWithinTheScreen) {
    PointerX = 100;
    PointerY = 100;
    MovePointerByButtons(true, false, true, false);  // down-right
    EXPECT_EQ(PointerX, 101);
    EXPECT_EQ(PointerY, 101);
    MovePointerByButtons(false, true, false, true);  // up-left
    EXPECT_EQ(PointerX, 100);
    EXPECT_EQ(PointerY, 100);
    // All four buttons pressed together leave the pointer in place.
    MovePointerByButtons(true, true, true, true);  // opposite keys cancel
    EXPECT_EQ(PointerX, 100);
    EXPECT_EQ(PointerY, 100);

    PointerX = 319;
    PointerY = 239;
    // From 319 and 239, five steps stop at 320 and 240 rather than going on to 324 and 244.
    for (int i = 0; i < 5; ++i) MovePointerByButtons(true, false, true, false);
    EXPECT_EQ(PointerX, 320);  // one past the last pixel
    EXPECT_EQ(PointerY, 240);
    PointerX = 1;
    PointerY = 1;
    for (int i = 0; i < 5; ++i) MovePointerByButtons(false, true, false, true);
    EXPECT_EQ(PointerX, 0);
    EXPECT_EQ(PointerY, 0);
}

}  // namespace
