// Counting, result flags and won category of single hands, for both decks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "HandNotation.h"
#include "game/HandEvaluation.h"
#include "game/Winnings.h"

namespace {

using gametest::GameTest;

// Snapshot of the game's result flags and pair counts as ints. The defaulted equality compares
// every field, so one stray flag fails a case.
struct Flags {
    int flush = 0, pairs = 0, highPairs = 0, three = 0, naturalThree = 0, straight = 0, aceHigh = 0,
        full = 0, four = 0, straightFlush = 0, royal = 0;
    bool operator==(const Flags&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "{flush " << f.flush << ", pairs " << f.pairs << ", high pairs " << f.highPairs << ", three "
               << f.three << ", natural three " << f.naturalThree << ", straight " << f.straight
               << ", ace-high " << f.aceHigh << ", full " << f.full << ", four " << f.four
               << ", straight flush " << f.straightFlush << ", royal " << f.royal << "}";
}

// Reads the double flags that Tri and Resultat set, truncated to int.
Flags CurrentFlags() {
    auto n = [](double v) { return static_cast<int>(v); };
    return Flags{n(FlushFlag),        n(PairCount),         n(HighPairCount), n(ThreeFlag),
                 n(NaturalThreeFlag), n(StraightFlag),      n(AceHighStraightFlag), n(FullFlag),
                 n(FourFlag),         n(StraightFlushFlag), n(RoyalFlag)};
}

// Builds the expected flags: each named flag is set to 1 and the pair counts are given as numbers.
// An unknown name fails the test instead of being ignored.
Flags Make(std::initializer_list<const char*> names, int pairs = 0, int highPairs = 0) {
    Flags f;
    f.pairs = pairs;
    f.highPairs = highPairs;
    for (const char* name : names) {
        std::string s = name;
        int* field = s == "flush"           ? &f.flush
                     : s == "three"         ? &f.three
                     : s == "natural three" ? &f.naturalThree
                     : s == "straight"      ? &f.straight
                     : s == "ace-high"      ? &f.aceHigh
                     : s == "full"          ? &f.full
                     : s == "four"          ? &f.four
                     : s == "straight flush" ? &f.straightFlush
                     : s == "royal"         ? &f.royal
                                            : nullptr;
        if (field == nullptr) ADD_FAILURE() << "unknown flag " << s;
        else *field = 1;
    }
    return f;
}

struct HandCase {
    const char* hand;
    Flags flags;
    // Index in Won of the category expected to be won.
    int category;  // -1: none
};

constexpr int kNone = -1;

// The joker cases show the game's own rules. The joker fills a gap in a straight or completes a
// flush, and with three of a kind it gives four of a kind or three without natural three. Beside
// four unpaired, unconnected cards it makes nothing.
const HandCase kHands[] = {
    // Hands without the joker.
    {"Aa 2b 3c 4d 5a", Make({"straight"}), kStraight},
    {"Ka Ab 2c 3d 4a", Make({}), kNone},
    {"Ta Jb Qc Kd Aa", Make({"ace-high"}), kStraight},
    {"Ta Ja Qa Ka Aa", Make({"flush", "ace-high", "royal"}), kRoyalFlush},
    {"9b Tb Jb Qb Kb", Make({"straight", "flush", "straight flush"}), kStraightFlush},
    {"Ac 2c 3c 4c 5c", Make({"straight", "flush", "straight flush"}), kStraightFlush},
    {"7a 7b 7c 7d 2a", Make({"four"}), kFourOfAKind},
    {"Ja Jb Jc 4d 4a", Make({"three", "natural three", "full"}, 1, 0), kFullHouse},
    {"Qa Qb Qc Kd Ka", Make({"three", "natural three", "full"}, 1, 1), kFullHouse},
    {"2a 5a 9a Ka 3a", Make({"flush"}), kFlush},
    {"6a 7b 8c 9d Ta", Make({"straight"}), kStraight},
    {"Aa Ab Ac 7d 2a", Make({"three", "natural three"}), kThreeOfAKind},
    {"Aa Ab Kc Kd 7a", Make({}, 2, 2), kTwoPairs},
    {"Aa Ab 5c 5d 7a", Make({}, 2, 1), kTwoPairs},
    {"9a 9b 5c 5d 7a", Make({}, 2, 0), kTwoPairs},
    {"Ja Jb 3c 5d 8a", Make({}, 1, 1), kHighPair},
    {"Aa Ab 3c 5d 8a", Make({}, 1, 1), kHighPair},
    {"Ta Tb 3c 5d 8a", Make({}, 1, 0), kNone},
    {"2a 5a 9a Ka 3b", Make({}), kNone},  // four of one suit are no flush
    {"Ka Qb 9c 5d 3a", Make({}), kNone},
    // Hands with the joker.
    {"Jk 7a 7b 7c 7d", Make({"four"}), kFourOfAKind},  // no five of a kind
    {"Jk 9a 9b 9c 4d", Make({"three", "natural three", "four"}), kFourOfAKind},
    {"Jk 9a 9b 4c 4d", Make({"full"}, 2, 0), kFullHouse},
    {"Jk Aa Ab Kc Kd", Make({"full"}, 2, 2), kFullHouse},
    {"Jk Aa Ab 4c 4d", Make({"full"}, 2, 1), kFullHouse},
    {"Jk 8a 8b 3c Kd", Make({"three"}, 1, 0), kThreeOfAKind},
    {"Jk Ka Kb 3c 8d", Make({"three"}, 1, 1), kThreeOfAKind},
    {"Jk 2a 5a 9a Ka", Make({"flush"}), kFlush},
    {"Jk 5c 6c 7c 8c", Make({"flush", "straight", "straight flush"}), kStraightFlush},
    {"Jk 2c 3c 4c 6c", Make({"flush", "straight", "straight flush"}), kStraightFlush},
    {"Jk Ab Jb Qb Kb", Make({"flush", "ace-high", "royal"}), kRoyalFlush},
    {"Jk Tb Jb Qb Kb", Make({"flush", "straight", "ace-high", "straight flush", "royal"}), kRoyalFlush},
    {"Jk Ad Td Jd Qd", Make({"flush", "straight", "ace-high", "straight flush", "royal"}), kRoyalFlush},
    {"Jk Ad Td Jd Kd", Make({"flush", "straight", "ace-high", "straight flush", "royal"}), kRoyalFlush},
    {"Jk Ad Td Qd Kd", Make({"flush", "straight", "ace-high", "straight flush", "royal"}), kRoyalFlush},
    {"Jk 2a 3b 4c 6d", Make({"straight"}), kStraight},
    {"Jk Aa 2b 3c 4d", Make({"straight"}), kStraight},
    {"Jk 9a Tb Jc Qd", Make({"straight"}), kStraight},
    {"Jk Aa Jb Qc Kd", Make({"ace-high"}), kStraight},
    {"Jk Ta Jb Qc Kd", Make({"straight", "ace-high"}), kStraight},
    {"Jk Aa Tb Jc Qd", Make({"straight", "ace-high"}), kStraight},
    {"Jk Aa Tb Jc Kd", Make({"straight", "ace-high"}), kStraight},
    {"Jk Aa Tb Qc Kd", Make({"straight", "ace-high"}), kStraight},
    {"Jk Ka Ab 2c 3d", Make({}), kNone},  // no straight round the corner
    {"Jk Aa Kb 7c 3d", Make({}), kNone},  // the joker pairs no card
    {"Jk Ja 8b 5c 2d", Make({}), kNone},
    {"Jk 9a 7b 4c 2d", Make({}), kNone},
};

// Runs the same hand table for both deck sizes, 52 and 53.
class HandTableTest : public GameTest, public ::testing::WithParamInterface<double> {};

TEST_P(HandTableTest, FlagsCategoryAndWin) {
    const double deck = GetParam();
    for (const HandCase& c : kHands) {
        SCOPED_TRACE(c.hand);
        // The whole state is restarted for every hand; otherwise flags, HandsWon and HandsPlayed
        // would add up across cases.
        StartGame(deck);
        gametest::LayHand(gametest::ParseHand(c.hand));
        Tri();
        Resultat();
        EXPECT_EQ(CurrentFlags(), c.flags);
        Gain();
        EXPECT_EQ(gametest::WonCategory(), c.category);
        // A high pair is flagged in Won with both decks, but only the 52-card deck pays it:
        // WinPending, WinSoundPending and HandsWon stay 0 with 53 cards. HandsPlayed is 1 either
        // way.
        const bool win = c.category >= 0 && (c.category != kHighPair || deck == 52);
        EXPECT_EQ(WinPending, win ? 1 : 0);
        EXPECT_EQ(WinSoundPending, win ? 1 : 0);
        EXPECT_EQ(HandsWon, win ? 1 : 0);
        EXPECT_EQ(HandsPlayed, 1);
        // Gain turns the royal flush's ace-high flag off; nothing else.
        Flags after = c.flags;
        // For a royal flush, Gain clears the ace-high flag after scoring, so the expected snapshot
        // is adjusted.
        if (c.flags.royal == 1) after.aceHigh = 0;
        EXPECT_EQ(CurrentFlags(), after);
    }
}

// Names the two instances 52Cards and 53Cards.
INSTANTIATE_TEST_SUITE_P(Decks, HandTableTest, ::testing::Values(52.0, 53.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Cards"; });

// The joker is only recorded in JokerPresent and never counted as a rank, so the rank counts sum
// to four. The ace counts in RankCount[1], the king in RankCount[13], and index 0 stays 0. Suits:
// Aa is 0, Ab is 1, and Kd and 7d are 3.
TEST_F(GameTest, TriCountsSuitsRanksAndJoker) {
    gametest::LayHand(gametest::ParseHand("Aa Kd Ab Jk 7d"));
    Tri();
    EXPECT_EQ(SuitCount[0], 1);
    EXPECT_EQ(SuitCount[1], 1);
    EXPECT_EQ(SuitCount[2], 0);
    EXPECT_EQ(SuitCount[3], 2);
    EXPECT_EQ(RankCount[1], 2);
    EXPECT_EQ(RankCount[7], 1);
    EXPECT_EQ(RankCount[13], 1);
    EXPECT_EQ(JokerPresent, 1);
    double ranks = 0;
    for (int r = 1; r <= 13; ++r) ranks += RankCount[r];
    EXPECT_EQ(ranks, 4);
    EXPECT_EQ(RankCount[0], 0);
}

// A face-down table of card backs adds to no suit or rank count and sets no flag.
TEST_F(GameTest, CardBackCountsNowhere) {
    for (int slot = 11; slot <= 15; ++slot) Slot(CardSlots, slot) = kCardBackCode;
    Tri();
    Resultat();
    for (double n : SuitCount) EXPECT_EQ(n, 0);
    for (double n : RankCount) EXPECT_EQ(n, 0);
    EXPECT_EQ(JokerPresent, 0);
    EXPECT_EQ(CurrentFlags(), Flags{});
}

// A royal flush is scored first, so the check shows ClearHandResults zeroes the counts, flags and
// Won but leaves the category statistics.
TEST_F(GameTest, ClearHandResultsZeroesCountersFlagsAndWon) {
    gametest::LayHand(gametest::ParseHand("Jk Ab Jb Qb Kb"));
    Tri();
    Resultat();
    Gain();
    ClearHandResults();
    for (double n : SuitCount) EXPECT_EQ(n, 0);
    for (double n : RankCount) EXPECT_EQ(n, 0);
    for (double n : Won) EXPECT_EQ(n, 0);
    EXPECT_EQ(JokerPresent, 0);
    EXPECT_EQ(CurrentFlags(), Flags{});
    // The statistics are not part of the hand's results.
    EXPECT_EQ(CategoryCount[kRoyalFlush], 1);
}

}  // namespace
