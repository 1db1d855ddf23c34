// Every five-card hand of the 53-card deck, evaluated by the game and by an
// evaluator of its own that treats the joker as a wild card (it tries all 52
// cards in its place) and knows five of a kind. The two agree except on the
// hands where the game's rules differ on purpose: four of a kind with the
// joker stays four of a kind, and the joker beside four different ranks
// that make neither straight nor flush pairs nothing, not even an ace or a
// face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "HandNotation.h"
#include "game/HandEvaluation.h"
#include "game/Winnings.h"
#include "support/TestSupport.h"

namespace {

using gametest::GameTest;

constexpr int kNothing = 9;       // below every paying category
constexpr int kFiveOfAKind = -1;  // above every paying category

struct Card {
    int rank;  // 1 ace ... 13 king
    int suit;
};

// The best category of five ordinary cards (cards may repeat, as a wild
// card may copy one in the hand).
int EvaluatePlain(const std::array<Card, 5>& cards) {
    int counts[14] = {};
    bool oneSuit = true;
    for (const Card& c : cards) {
        ++counts[c.rank];
        oneSuit = oneSuit && c.suit == cards[0].suit;
    }
    int largest = 0, second = 0, pairsHigh = 0, distinct = 0, low = 14, high = 0;
    for (int r = 1; r <= 13; ++r) {
        int n = counts[r];
        if (n == 0) continue;
        ++distinct;
        low = std::min(low, r);
        high = std::max(high, r);
        if (n >= largest) {
            second = largest;
            largest = n;
        } else {
            second = std::max(second, n);
        }
        if (n == 2 && (r == 1 || r >= 11)) ++pairsHigh;
    }
    const bool broadway = distinct == 5 && counts[1] && counts[10] && counts[11] && counts[12] && counts[13];
    const bool straight = distinct == 5 && (high - low == 4 || broadway);
    if (largest == 5) return kFiveOfAKind;
    if (straight && oneSuit) return broadway ? kRoyalFlush : kStraightFlush;
    if (largest == 4) return kFourOfAKind;
    if (largest == 3 && second == 2) return kFullHouse;
    if (oneSuit) return kFlush;
    if (straight) return kStraight;
    if (largest == 3) return kThreeOfAKind;
    if (largest == 2 && second == 2) return kTwoPairs;
    if (largest == 2 && pairsHigh == 1) return kHighPair;
    return kNothing;
}

// Hand of card indexes 0 to 52 (52 is the joker).
int EvaluateWild(const std::array<int, 5>& hand) {
    std::array<Card, 5> cards{};
    int joker = -1;
    for (int i = 0; i < 5; ++i) {
        if (hand[static_cast<size_t>(i)] == 52)
            joker = i;
        else
            cards[static_cast<size_t>(i)] = {hand[static_cast<size_t>(i)] % 13 + 1, hand[static_cast<size_t>(i)] / 13};
    }
    if (joker < 0) return EvaluatePlain(cards);
    int best = kNothing;
    for (int rank = 1; rank <= 13; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            cards[static_cast<size_t>(joker)] = {rank, suit};
            best = std::min(best, EvaluatePlain(cards));
        }
    }
    return best;
}

// The game's paid category (kNothing when no flag is won).
int EvaluateByGame(const std::array<int, 5>& hand) {
    ClearHandResults();
    for (int k = 0; k < 5; ++k) Slot(CardSlots, 11 + k) = kFirstCardCode + hand[static_cast<size_t>(k)];
    Tri();
    Resultat();
    Gain();
    for (int k = 0; k < kCategoryCount; ++k)
        if (Won[k] == 1) return k;
    return kNothing;
}

TEST_F(GameTest, AllHandsOfTheJokerDeckAgainstAWildCardEvaluator) {
    DeckSize = 53;
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kInstrumented = true;
#else
    constexpr bool kInstrumented = false;
#endif
    // The instrumented build and the run under an emulator take every
    // seventh hand; the plain build all.
    constexpr long kStride = kInstrumented || testsupport::kUnderEmulator ? 7 : 1;
    long hands = 0, checked = 0, fourWithJoker = 0, jokerHighCard = 0, other = 0;
    std::array<int, 5> h{};
    for (h[0] = 0; h[0] < 49; ++h[0])
        for (h[1] = h[0] + 1; h[1] < 50; ++h[1])
            for (h[2] = h[1] + 1; h[2] < 51; ++h[2])
                for (h[3] = h[2] + 1; h[3] < 52; ++h[3])
                    for (h[4] = h[3] + 1; h[4] < 53; ++h[4]) {
                        if (hands++ % kStride != 0) continue;
                        ++checked;
                        const int game = EvaluateByGame(h);
                        const int wild = EvaluateWild(h);
                        if (game == wild) continue;
                        if (wild == kFiveOfAKind && game == kFourOfAKind)
                            ++fourWithJoker;
                        else if (h[4] == 52 && wild == kHighPair && game == kNothing)
                            ++jokerHighCard;
                        else if (++other <= 10)
                            ADD_FAILURE() << "hand " << h[0] << " " << h[1] << " " << h[2] << " " << h[3] << " "
                                          << h[4] << ": game " << game << ", wild card " << wild;
                    }
    EXPECT_EQ(hands, 2869685);
    EXPECT_EQ(other, 0);
    if (kStride == 1) {
        // Four of a kind of each rank beside the joker.
        EXPECT_EQ(fourWithJoker, 13);
        // 569 sets of four ranks with an ace or a face that no straight
        // holds, each in 4^4 - 4 suit patterns that are no flush.
        EXPECT_EQ(jokerHighCard, 569 * 252);
    } else {
        EXPECT_GT(fourWithJoker + jokerHighCard, 0);
    }
    EXPECT_EQ(HandsPlayed, checked);
}

TEST(WildCardEvaluator, KnowsTheCategories) {
    // The test's own evaluator on a few hands, so that a fault in it cannot
    // hide one of the game's.
    auto wild = [](const char* text) {
        std::array<double, 5> codes = gametest::ParseHand(text);
        std::array<int, 5> h{};
        for (size_t i = 0; i < 5; ++i) h[i] = static_cast<int>(codes[i] - kFirstCardCode);
        return EvaluateWild(h);
    };
    EXPECT_EQ(wild("Jk 7a 7b 7c 7d"), kFiveOfAKind);
    EXPECT_EQ(wild("Jk Aa Kb 7c 3d"), kHighPair);
    EXPECT_EQ(wild("Jk 9a 7b 4c 2d"), kNothing);
    EXPECT_EQ(wild("Jk Ta Ja Qa Ka"), kRoyalFlush);
    EXPECT_EQ(wild("Ta Ja Qa Ka Aa"), kRoyalFlush);
    EXPECT_EQ(wild("Ka Ab 2c 3d 4a"), kNothing);
    EXPECT_EQ(wild("Aa 2b 3c 4d 5a"), kStraight);
    EXPECT_EQ(wild("Qa Qb Qc Kd Ka"), kFullHouse);
    EXPECT_EQ(wild("Aa Ab Kc Kd 7a"), kTwoPairs);
    EXPECT_EQ(wild("Ta Tb 3c 5d 8a"), kNothing);
}

}  // namespace
