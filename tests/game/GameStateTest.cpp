// Start values, the values of a new game and the game's arrays.
#include <gtest/gtest.h>

#include "HandNotation.h"
#include "core/RuntimeErrorExpect.h"
#include "game/NewGame.h"
#include "game/PayTables.h"

namespace {

using gametest::GameTest;

// SetStartValues alone selects the 52-card deck with credit 10 and bet 1, and fills both pay
// tables from kPay52 and kPay53. The active pay stays all zero until a new game picks a table.
TEST(GameStartValues, BeforeTheFirstNewGame) {
    SetStartValues();
    EXPECT_EQ(DeckSize, 52);
    EXPECT_EQ(Credit, 10);
    EXPECT_EQ(Bet, 1);
    EXPECT_EQ(MusicVolume, 1);
    EXPECT_EQ(SoundVolume, 1);
    EXPECT_EQ(BetweenGames, 1);
    EXPECT_EQ(HoldDebounceMs, 400);
    EXPECT_EQ(PointerX, 212);
    EXPECT_EQ(PointerY, 78);
    EXPECT_EQ(GameState, 0);
    EXPECT_EQ(HighScore, 0);
    EXPECT_EQ(LogoStep, 0);
    for (int k = 0; k < kCategoryCount; ++k) {
        EXPECT_EQ(PayTable52[k], kPay52[k]);
        EXPECT_EQ(PayTable53[k], kPay53[k]);
        EXPECT_EQ(ActivePay[k], 0);
    }
}

// Every value is first set away from its new-game value so that each reset shows; the last group
// checks what SetNewGameValues must leave alone.
TEST_F(GameTest, NewGameValues) {
    DeckSize = 53;
    HighScore = 40;
    BestCredit = 33;
    WinPending = 1;
    Won[kFlush] = 1;
    PointerMode = 1;
    MusicVolume = 0.5;
    SoundVolume = 0.25;
    LogoAngle = 90;
    Credit = 0;
    Bet = 0;
    BetweenGames = 0;
    GameState = 1;
    WinSoundPending = 1;
    WinSoundDelay = 400;
    LogoStep = 7;
    CategoryCount[kStraight] = 3;
    HandsWon = 2;
    HandsPlayed = 5;
    // A wrong entry in the 52-card table, which the new game must refill from kPay52.
    PayTable52[0] = 1;
    for (int k = 1; k <= 5; ++k) {
        Slot(HoldFlags, k) = 1;
        RevealDelay[k] = 1;
    }

    // The given time becomes the start of every timer and of each card's reveal.
    SetNewGameValues(1234.5);

    EXPECT_EQ(Credit, 10);
    EXPECT_EQ(Bet, 1);
    EXPECT_EQ(BetweenGames, 1);
    EXPECT_EQ(GameState, 2);
    EXPECT_EQ(LogoStep, 2);
    EXPECT_EQ(WinSoundDelay, 1000);
    EXPECT_EQ(WinSoundPending, 0);
    EXPECT_EQ(HandsWon, 0);
    EXPECT_EQ(HandsPlayed, 0);
    for (int k = 0; k < kCategoryCount; ++k) {
        EXPECT_EQ(CategoryCount[k], 0);
        EXPECT_EQ(PayTable52[k], kPay52[k]);
        // With DeckSize 53 the active pay is the 53-card table.
        EXPECT_EQ(ActivePay[k], kPay53[k]);
    }
    for (double t : {DrawTime, DealTime, BetRepeatTime, DeckChoiceTime, WinFrameTime}) EXPECT_EQ(t, 1234.5);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(RevealStart[k], 1234.5);
        EXPECT_EQ(HoldToggleTime[k], 1234.5);
        EXPECT_EQ(RevealDelay[k], 100 + 200 * k);
        EXPECT_EQ(Slot(HoldFlags, k), 0);
    }
    // Kept from game to game.
    EXPECT_EQ(DeckSize, 53);
    EXPECT_EQ(HighScore, 40);
    EXPECT_EQ(BestCredit, 33);
    EXPECT_EQ(WinPending, 1);
    EXPECT_EQ(Won[kFlush], 1);
    EXPECT_EQ(PointerMode, 1);
    EXPECT_EQ(MusicVolume, 0.5);
    EXPECT_EQ(SoundVolume, 0.25);
    EXPECT_EQ(LogoAngle, 90);
}

// After Jok with DeckSize 53, a new game with DeckSize 0, which is neither deck size, must keep
// the 53-card active pay instead of replacing or clearing it.
TEST_F(GameTest, NewGameWithAnotherDeckSizeKeepsTheActivePay) {
    DeckSize = 53;
    Jok();
    DeckSize = 0;
    SetNewGameValues(0);
    for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(ActivePay[k], kPay53[k]);
}

// Dim(16) and Dim(6) give bounds 16 and 6, so the valid slots are 0 to 15 and 0 to 5. One past the
// bound raises runtime error 9.
TEST_F(GameTest, ArraysTakeTheirSlotsOnly) {
    EXPECT_EQ(CardSlots.GetBound(0), 16);
    EXPECT_EQ(HoldFlags.GetBound(0), 6);
    EXPECT_FALSE(CardSlots.IsInline());  // 24 elements: on the heap
    EXPECT_TRUE(HoldFlags.IsInline());
    EXPECT_RUNTIME_ERROR(Slot(CardSlots, 16) = 1, 9);
    EXPECT_RUNTIME_ERROR(Slot(HoldFlags, 6) = 1, 9);
}

}  // namespace
