#include "game/HandEvaluation.h"

#include "game/GameState.h"

namespace {

constexpr int kAce = 1;
constexpr int kTen = 10;
constexpr int kJack = 11;
constexpr int kQueen = 12;
constexpr int kKing = 13;

// First ranks of the five-rank windows in which the ace counts low:
// A-2-3-4-5 up to 9-10-J-Q-K.
constexpr int kFirstWindowStart = 1;
constexpr int kLastWindowStart = 9;

// Rank sets of the joker hands that also count as a straight although they
// complete none of the windows: {A, 10, J, Q}, {A, 10, J, K}, {A, 10, Q, K}.
constexpr int kAceHighJokerStraights[3][4] = {
    {kAce, kTen, kJack, kQueen},
    {kAce, kTen, kJack, kKing},
    {kAce, kTen, kQueen, kKing},
};

constexpr int kAceHighRanks[5] = {kTen, kJack, kQueen, kKing, kAce};

bool IsHighRank(int rank) { return rank == kAce || rank == kJack || rank == kQueen || rank == kKing; }

bool SomeSuitCountIs(double n) {
    for (double count : SuitCount)
        if (count == n) return true;
    return false;
}

bool SomeRankCountIs(double n) {
    for (int r = 1; r <= 13; ++r)
        if (RankCount[r] == n) return true;
    return false;
}

// How many ranks of the window starting at start are held exactly once.
int SinglesInWindow(int start) {
    int singles = 0;
    for (int r = start; r < start + 5; ++r)
        if (RankCount[r] == 1) ++singles;
    return singles;
}

int SinglesInAceHighRanks() {
    int singles = 0;
    for (int r : kAceHighRanks)
        if (RankCount[r] == 1) ++singles;
    return singles;
}

// Four ranks held once each and no rank held more often.
bool FourDifferentRanks() {
    int singles = 0;
    for (int r = 1; r <= 13; ++r) {
        if (RankCount[r] == 1)
            ++singles;
        else if (RankCount[r] != 0)
            return false;
    }
    return singles == 4;
}

bool AllSingles(const int (&ranks)[4]) {
    for (int r : ranks)
        if (RankCount[r] != 1) return false;
    return true;
}

void ApplyNaturalRules() {
    if (SomeSuitCountIs(5)) FlushFlag = 1;
    for (int r = 1; r <= 13; ++r) {
        if (RankCount[r] == 2) {
            PairCount += 1;
            if (IsHighRank(r)) HighPairCount += 1;
        }
    }
    if (SomeRankCountIs(3)) {
        ThreeFlag = 1;
        NaturalThreeFlag = 1;
    }
    for (int start = kFirstWindowStart; start <= kLastWindowStart; ++start)
        if (SinglesInWindow(start) == 5) StraightFlag = 1;
    if (SinglesInAceHighRanks() == 5) AceHighStraightFlag = 1;
    if (SomeRankCountIs(4)) FourFlag = 1;
}

// The four natural cards decide; the pair counts stay as the natural rules
// found them. Four of a kind with the joker stays four of a kind, and the
// joker beside four different ranks that give neither straight nor flush
// makes nothing (it pairs no card).
void ApplyJokerRules() {
    if (PairCount == 1) ThreeFlag = 1;
    if (PairCount == 2) FullFlag = 1;
    if (PairCount == 0 && ThreeFlag == 1) FourFlag = 1;
    if (SomeSuitCountIs(4)) FlushFlag = 1;
    if (FourDifferentRanks()) {
        // The joker fills the one rank that the window lacks.
        for (int start = kFirstWindowStart; start <= kLastWindowStart; ++start)
            if (SinglesInWindow(start) == 4) StraightFlag = 1;
        for (const auto& ranks : kAceHighJokerStraights)
            if (AllSingles(ranks)) StraightFlag = 1;
        if (SinglesInAceHighRanks() == 4) AceHighStraightFlag = 1;
    }
}

void ApplyDerivedRules() {
    if (FlushFlag == 1) {
        if (StraightFlag == 1) StraightFlushFlag = 1;
        if (AceHighStraightFlag == 1) RoyalFlag = 1;
    }
    if (NaturalThreeFlag == 1 && PairCount == 1) FullFlag = 1;
}

}  // namespace

double Tri() {
    for (int slot = 11; slot <= 15; ++slot) {
        double code = Slot(CardSlots, slot);
        if (code >= kFirstCardCode && code <= kLastPlainCardCode) {
            int index = static_cast<int>(code - kFirstCardCode);
            SuitCount[index / 13] += 1;
            RankCount[index % 13 + 1] += 1;
        } else if (code == kJokerCode) {
            JokerPresent = 1;
        }
    }
    return 0;
}

double Resultat() {
    ApplyNaturalRules();
    if (JokerPresent == 1) ApplyJokerRules();
    ApplyDerivedRules();
    return 0;
}
