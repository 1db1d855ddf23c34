// Pay tables, the stake, the payment and the statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandNotation.h"
#include "game/Deal.h"
#include "game/Draw.h"
#include "game/HandEvaluation.h"
#include "game/PayTables.h"
#include "game/Winnings.h"

namespace {

using gametest::GameTest;

// One hand of each category, best first.
const char* const kCategoryHands[kCategoryCount] = {
    "Ta Ja Qa Ka Aa", "9b Tb Jb Qb Kb", "7a 7b 7c 7d 2a", "Ja Jb Jc 4d 4a", "2a 5a 9a Ka 3a",
    "6a 7b 8c 9d Ta", "Aa Ab Ac 7d 2a", "9a 9b 5c 5d 7a", "Qa Qb 3c 5d 8a",
};

// Clears the previous results, lays out the parsed hand, then runs Tri, Resultat and Gain in that
// order. This leaves the won flags and the statistics that the later checks read.
void Evaluate(const char* hand) {
    ClearHandResults();
    gametest::LayHand(gametest::ParseHand(hand));
    Tri();
    Resultat();
    Gain();
}

TEST_F(GameTest, PayTablesAndActivePay) {
    const double pay52[] = {1000, 100, 25, 9, 6, 4, 3, 2, 1};
    const double pay53[] = {500, 80, 20, 7, 5, 4, 3, 2, 0};
    for (int k = 0; k < kCategoryCount; ++k) {
        EXPECT_EQ(PayTable52[k], pay52[k]);
        EXPECT_EQ(PayTable53[k], pay53[k]);
        // Before any call to Jok, the active pay is the 52-card table.
        EXPECT_EQ(ActivePay[k], pay52[k]);
    }
    DeckSize = 53;
    // Jok picks the table from DeckSize. Only 52 and 53 select one; any other size keeps the table
    // already active.
    Jok();
    for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(ActivePay[k], pay53[k]);
    DeckSize = 54;  // neither deck: the active pay stays
    Jok();
    for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(ActivePay[k], pay53[k]);
    DeckSize = 52;
    Jok();
    for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(ActivePay[k], pay52[k]);
}

// Every category, both decks, several bets: the credit grows by bet * pay
// (the stake itself is not returned), and the pay is the shown gain.
TEST_F(GameTest, PayoutsForBothTablesAndSeveralBets) {
    for (double deck : {52.0, 53.0}) {
        for (double bet : {1.0, 3.0, 7.0, 10.0}) {
            for (int category = 0; category < kCategoryCount; ++category) {
                SCOPED_TRACE(std::to_string(deck) + " cards, bet " + std::to_string(bet) + ", " +
                             kCategoryHands[category]);
                // Each round starts a new game and sets the credit to 100, so even a bet of 10 is
                // staked in full. For example, a full house on 52 cards at bet 7 takes the credit
                // from 93 to 93 + 63 = 156.
                StartGame(deck);
                Credit = 100;
                Bet = bet;
                TakeStake();
                EXPECT_EQ(Credit, 100 - bet);
                EXPECT_EQ(StakedBet, bet);
                Evaluate(kCategoryHands[category]);
                EXPECT_EQ(gametest::WonCategory(), category);
                RefreshGains();
                const double pay = (deck == 52 ? kPay52 : kPay53)[category];
                // The shown gain of a category is the current bet times its pay.
                EXPECT_EQ(Gains[category], bet * pay);
                Gagner();
                EXPECT_EQ(Credit, 100 - bet + bet * pay);
                // Gagner clears WinPending once it has paid.
                EXPECT_EQ(WinPending, 0);
            }
        }
    }
}

TEST_F(GameTest, BetThreeQueensAndRoyalFlush) {
    struct Case {
        double deck;
        const char* hand;
        double paid;
    };
    // A pair of queens pays 1 per unit on 52 cards and 0 on 53. A pair of tens pays nothing on
    // either deck.
    const Case cases[] = {{52, "Qa Qb 3c 5d 8a", 3},
                          {52, "Ta Ja Qa Ka Aa", 3000},
                          {53, "Qa Qb 3c 5d 8a", 0},
                          {53, "Ta Ja Qa Ka Aa", 1500},
                          {52, "Ta Tb 3c 5d 8a", 0},
                          {53, "Ta Tb 3c 5d 8a", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        StartGame(c.deck);
        Bet = 3;
        TakeStake();
        Evaluate(c.hand);
        Gagner();
        // StartGame leaves a credit of 10, so staking 3 leaves 7, and the pay is added to that: a
        // royal flush gives 7 + 3 × 1000 on 52 cards.
        EXPECT_EQ(Credit, 7 + c.paid);
    }
}

// The bet buttons stay live between the draw and the payment; raising or
// lowering the bet there changes the shown gains but not the pay.
TEST_F(GameTest, PaymentUsesTheBetStakedOnTheHand) {
    for (double laterBet : {5.0, 1.0}) {
        StartGame(52);
        Bet = 2;
        TakeStake();
        EXPECT_EQ(Credit, 8);
        Evaluate("Ja Jb Jc 4d 4a");  // full house: 9 per unit
        Bet = laterBet;
        // The shown gain follows the changed bet (45 or 9), but Gagner pays on StakedBet: 2 × 9 =
        // 18.
        RefreshGains();
        EXPECT_EQ(Gains[kFullHouse], laterBet * 9);
        Gagner();
        EXPECT_EQ(Credit, 8 + 2 * 9);
    }
}

TEST_F(GameTest, StakeLowersTheBetToTheCredit) {
    struct Case {
        double credit, bet, creditAfter, betAfter;
    };
    // A bet above the credit drops to the credit, and the stake taken equals the lowered bet. With
    // no credit, both the bet and the stake become 0.
    const Case cases[] = {{1, 3, 0, 1}, {4, 3, 1, 3}, {3, 3, 0, 3}, {10, 10, 0, 10}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        Credit = c.credit;
        Bet = c.bet;
        TakeStake();
        EXPECT_EQ(Credit, c.creditAfter);
        EXPECT_EQ(Bet, c.betAfter);
        EXPECT_EQ(StakedBet, c.betAfter);
    }
}

TEST_F(GameTest, DealWithTheBetAboveTheCredit) {
    Credit = 1;
    Bet = 3;
    DealHand(5000);
    EXPECT_EQ(Bet, 1);
    EXPECT_EQ(Credit, 0);
    // DealHand stakes the same way as TakeStake: the bet drops to the credit of 1.
    EXPECT_EQ(StakedBet, 1);
}

// What each hand adds to the statistics: every flag is counted, not only
// the category paid.
TEST_F(GameTest, StatisticsCountEveryFlagFound) {
    struct Case {
        double deck;
        const char* hand;
        std::vector<int> counted;  // categories counted once each (repeat for twice)
        bool won;
    };
    // One hand can add several counts. The pair of kings beside three fours counts as a high pair,
    // but the pair of fours beside three kings does not. A high pair on the 53-card deck is
    // counted but pays 0, so it is not a hand won.
    const Case cases[] = {
        {52, "Ka Kb Kc 4d 4a", {kThreeOfAKind, kFullHouse}, true},
        {52, "4a 4b 4c Kd Ka", {kHighPair, kThreeOfAKind, kFullHouse}, true},
        {52, "9b Tb Jb Qb Kb", {kStraight, kFlush, kStraightFlush}, true},
        {52, "Ta Ja Qa Ka Aa", {kFlush, kRoyalFlush}, true},
        {52, "Ta Jb Qc Kd Aa", {kStraight}, true},
        {53, "Jk Aa Tb Jc Qd", {kStraight, kStraight}, true},
        {53, "Jk Ta Jb Qc Kd", {kStraight, kStraight}, true},
        {53, "Jk Ad Td Jd Qd", {kStraight, kFlush, kStraightFlush, kRoyalFlush}, true},
        {52, "Aa Ab 5c 5d 7a", {kHighPair, kTwoPairs}, true},
        {52, "Aa Ab Kc Kd 7a", {kTwoPairs}, true},
        {52, "Aa Ab Ac 7d 2a", {kThreeOfAKind}, true},
        {52, "Ja Jb 3c 5d 8a", {kHighPair}, true},
        {53, "Ja Jb 3c 5d 8a", {kHighPair}, false},
        {52, "Ta Tb 3c 5d 8a", {}, false},
        {53, "Jk 9a 9b 9c 4d", {kThreeOfAKind, kFourOfAKind}, true},
        {53, "Jk Ka Kb 3c 8d", {kHighPair, kThreeOfAKind}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        // StartGame before each case clears the counters, so every case counts exactly one hand.
        StartGame(c.deck);
        Evaluate(c.hand);
        double expected[kCategoryCount] = {};
        for (int k : c.counted) expected[k] += 1;
        for (int k = 0; k < kCategoryCount; ++k) EXPECT_EQ(CategoryCount[k], expected[k]) << "category " << k;
        EXPECT_EQ(HandsWon, c.won ? 1 : 0);
        EXPECT_EQ(HandsPlayed, 1);
    }
}

TEST_F(GameTest, StatisticsAddUpOverHandsUntilTheNextGame) {
    // No game is started between these four hands, so their counts add up. The tens pay nothing,
    // which leaves three hands won out of four.
    for (const char* hand : {"Qa Qb 3c 5d 8a", "Ta Tb 3c 5d 8a", "Qa Qb 3c 5d 8a", "7a 7b 7c 7d 2a"}) Evaluate(hand);
    EXPECT_EQ(CategoryCount[kHighPair], 2);
    EXPECT_EQ(CategoryCount[kFourOfAKind], 1);
    EXPECT_EQ(HandsWon, 3);
    EXPECT_EQ(HandsPlayed, 4);
    // A new game clears every category count and both hand totals.
    SetNewGameValues(100);
    for (double n : CategoryCount) EXPECT_EQ(n, 0);
    EXPECT_EQ(HandsWon, 0);
    EXPECT_EQ(HandsPlayed, 0);
}

// A whole hand through deal, hold, draw, evaluation and payment.
TEST_F(GameTest, DealHoldDrawAndPay) {
    Bet = 4;
    DealHand(2000);
    EXPECT_EQ(BetweenGames, 0);
    EXPECT_EQ(GameState, 1);
    // The fixture's credit of 10 less the stake of 4 leaves 6.
    EXPECT_EQ(Credit, 6);
    // Fix the cards: a pair of kings dealt, a third king among the
    // replacements of the cards not held.
    const double dealt[] = {CardCode(0, 13), CardCode(1, 13), CardCode(2, 2), CardCode(3, 5), CardCode(0, 9)};
    // Slots 1 to 5 hold the hand, 6 to 10 a replacement for each position, and 11 to 15 a second
    // copy of the dealt cards.
    const double replacements[] = {CardCode(1, 3), CardCode(1, 4), CardCode(2, 13), CardCode(3, 7), CardCode(0, 8)};
    for (int k = 1; k <= 5; ++k) {
        Slot(CardSlots, k) = dealt[k - 1];
        Slot(CardSlots, k + 5) = replacements[k - 1];
        Slot(CardSlots, k + 10) = dealt[k - 1];
    }
    Slot(HoldFlags, 1) = 1;
    // Holding the two kings lets positions 3 to 5 take their replacements, and position 3 brings
    // the third king.
    Slot(HoldFlags, 2) = 1;
    DrawAndEvaluate(3000);
    EXPECT_EQ(GameState, 2);
    EXPECT_EQ(DrawTime, 3000);
    EXPECT_EQ(gametest::WonCategory(), kThreeOfAKind);
    EXPECT_EQ(WinPending, 1);
    RefreshGains();
    Gagner();
    // Three of a kind pays 3 per unit on the staked 4, so the credit goes from 6 to 18.
    EXPECT_EQ(Credit, 6 + 4 * 3);
}

}  // namespace
