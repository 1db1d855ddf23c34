// The deal of ten different cards and the draw with its reveal delays.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "HandNotation.h"
#include "core/Isaac.h"
#include "game/Deal.h"
#include "game/Draw.h"

namespace {

using gametest::GameTest;

// Deals 2000 hands from each deck size. Each deal's ten codes must be distinct and lie in the
// deck's code range, and slots 11 to 15 must copy slots 1 to 5. Over all deals, every card of the
// deck must show up.
TEST_F(GameTest, DealsTenDifferentCardsOfTheDeck) {
    // A fixed seed makes the 2000 deals the same on every run, so the coverage and joker
    // expectations below are repeatable.
    IsaacSeed(1234);
    for (double deck : {52.0, 53.0}) {
        DeckSize = deck;
        int jokers = 0;
        std::set<double> seen;
        for (int deal = 0; deal < 2000; ++deal) {
            Tire_carte();
            std::set<double> cards;
            for (int slot = 1; slot <= 10; ++slot) {
                double code = Slot(CardSlots, slot);
                ASSERT_GE(code, kFirstCardCode);
                // With 53 cards the top code is kFirstCardCode + 52, so the range check assumes
                // the deck's codes run consecutively from kFirstCardCode.
                ASSERT_LE(code, kFirstCardCode + deck - 1);
                if (code == kJokerCode) ++jokers;
                cards.insert(code);
                seen.insert(code);
            }
            ASSERT_EQ(cards.size(), 10u);
            // After Tire_carte the table slots 11 to 15 hold the first five of the ten dealt
            // cards, while slots 6 to 10 stay back for the draw.
            for (int k = 1; k <= 5; ++k) ASSERT_EQ(Slot(CardSlots, k + 10), Slot(CardSlots, k));
        }
        // Coverage: 52 or 53 distinct codes must have been seen across the deals, one for every
        // card of the deck.
        EXPECT_EQ(seen.size(), static_cast<size_t>(deck));
        // The joker code must never come out of the 52-card deck, and must come out at least once
        // in 2000 deals of the 53-card deck.
        if (deck == 52) {
            EXPECT_EQ(jokers, 0);
        } else {
            EXPECT_GT(jokers, 0);
        }
    }
}

// A deal with a duplicate anywhere among the ten slots draws all ten again:
// replayed here draw by draw from the same generator state.
TEST_F(GameTest, DuplicateDealsAllTenAgain) {
    for (double deck : {52.0, 53.0}) {
        // The generator state is reset before seeding so that this replay and the Tire_carte call
        // below start from exactly the same state.
        g_isaacState = IsaacState{};
        IsaacSeed(99);
        std::vector<double> expected;
        int attempts = 0;
        do {
            ++attempts;
            expected.clear();
            // Each expected card is 1001 plus RandomUpTo(deck - 1), and the whole set of ten is
            // drawn again until no code repeats.
            for (int slot = 1; slot <= 10; ++slot) expected.push_back(1001 + RandomUpTo(deck - 1));
        } while (std::set<double>(expected.begin(), expected.end()).size() != 10);
        // Guards that the redeal path is really exercised: with seed 99 the first ten must contain
        // a duplicate.
        ASSERT_GT(attempts, 1) << "the seed should need a second deal";

        g_isaacState = IsaacState{};
        IsaacSeed(99);
        DeckSize = deck;
        Tire_carte();
        // The deal must hold the ten cards of the last, duplicate-free attempt, in draw order.
        for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(Slot(CardSlots, slot), expected[slot - 1]);
        // Exactly ten draws per attempt: the next number is the replay's next.
        const double next = RandomUpTo(1000000);
        g_isaacState = IsaacState{};
        IsaacSeed(99);
        // Replays attempts × 10 draws. If Tire_carte had drawn any other number, for example only
        // redrawing the duplicate slot, the next value would not match.
        for (int i = 0; i < attempts * 10; ++i) RandomUpTo(deck - 1);
        EXPECT_EQ(next, RandomUpTo(1000000));
    }
}

// DealHand at time 4321 takes the bet from the credit (7 - 2 = 5) and clears the previous hand's
// flags, counts and holds. It also gives card k the reveal delay 100 + 200k from the deal time,
// that is 300, 500, 700, 900 and 1100.
TEST_F(GameTest, DealHandStartsAHand) {
    Credit = 7;
    Bet = 2;
    // Leftovers of a previous hand that DealHand must clear.
    Won[kFlush] = 1;
    FlushFlag = 1;
    RankCount[4] = 2;
    for (int k = 1; k <= 5; ++k) {
        Slot(HoldFlags, k) = 1;
        RevealDelay[k] = 0;
    }
    DealHand(4321);
    EXPECT_EQ(BetweenGames, 0);
    EXPECT_EQ(GameState, 1);
    EXPECT_EQ(DealTime, 4321);
    EXPECT_EQ(Credit, 5);
    EXPECT_EQ(Won[kFlush], 0);
    EXPECT_EQ(FlushFlag, 0);
    EXPECT_EQ(RankCount[4], 0);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(Slot(HoldFlags, k), 0);
        EXPECT_EQ(RevealDelay[k], 100 + 200 * k);
        EXPECT_EQ(RevealStart[k], 4321);
        // DealHand also deals: the table slots show the first five dealt cards.
        EXPECT_EQ(Slot(CardSlots, k + 10), Slot(CardSlots, k));
    }
}

// D_tire_carte turns the five table cards face down, while the dealt card in slot 1 keeps its
// code.
TEST_F(GameTest, HandFaceDown) {
    Tire_carte();
    D_tire_carte();
    for (int slot = 11; slot <= 15; ++slot) EXPECT_EQ(Slot(CardSlots, slot), kCardBackCode);
    EXPECT_NE(Slot(CardSlots, 1), kCardBackCode);
}

// The delays of every combination of held cards follow one rule; the
// examples are the documented ones.
TEST_F(GameTest, DrawReplacesUnheldCardsAndSetsTheDelays) {
    // One documented case: the held cards and the delays and win sound delay expected after the
    // draw.
    struct Example {
        int heldMask;  // bit k - 1 for card k
        double delays[5];
        double winSoundDelay;
    };
    const Example examples[] = {{0, {300, 500, 700, 900, 1100}, 1400},
                                {0b00011, {300, 500, 300, 500, 700}, 1000},
                                {0b01000, {300, 500, 700, 900, 900}, 1200},
                                {0b11110, {300, 500, 700, 900, 1100}, 600},
                                {0b11111, {300, 500, 700, 900, 1100}, 400}};
    // Covers all 32 hold combinations. Slot k starts as 1000 + k, so slots 6 to 10 (1006 to 1010)
    // are the replacements and a replaced card k shows 1000 + k + 5.
    for (int mask = 0; mask < 32; ++mask) {
        SCOPED_TRACE(mask);
        for (int k = 1; k <= 15; ++k) Slot(CardSlots, k) = 1000 + k;
        for (int k = 1; k <= 5; ++k) {
            Slot(HoldFlags, k) = (mask >> (k - 1)) & 1;
            RevealStart[k] = 10;
            RevealDelay[k] = 100 + 200 * k;
        }
        ReplaceUnheldCards(777);
        int replaced = 0;
        for (int k = 1; k <= 5; ++k) {
            const bool held = (mask >> (k - 1)) & 1;
            if (!held) ++replaced;
            // An unheld card k takes replacement slot k + 5, chosen by its position and not by how
            // many cards were replaced before it.
            EXPECT_EQ(Slot(CardSlots, k + 10), 1000 + (held ? k : k + 5));
            EXPECT_EQ(RevealStart[k], held ? 10 : 777);
            // A held card keeps its old start and delay, while the n-th replaced card gets delay
            // 100 + 200n from time 777. With mask 0b01000, cards 1, 2, 3 and 5 are replaced as the
            // first to fourth, giving 300, 500, 700 and 900, and held card 4 keeps its 900.
            EXPECT_EQ(RevealDelay[k], 100 + 200 * (held ? k : replaced));
            EXPECT_EQ(Slot(CardSlots, k), 1000 + k);  // the dealt cards stay
        }
        // The win sound waits 400 plus 200 per replaced card: 400 with every card held, 1400 with
        // none held.
        EXPECT_EQ(WinSoundDelay, 400 + 200 * replaced);
        for (const Example& e : examples) {
            if (e.heldMask != mask) continue;
            for (int k = 1; k <= 5; ++k) EXPECT_EQ(RevealDelay[k], e.delays[k - 1]);
            EXPECT_EQ(WinSoundDelay, e.winSoundDelay);
        }
    }
}

}  // namespace
