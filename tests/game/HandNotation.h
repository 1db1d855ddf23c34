// Hands written as text for the game's tests, and a fixture that gives every
// test the state of a freshly started game.
//
// A card is a rank letter (A 2 3 4 5 6 7 8 9 T J Q K) followed by a suit
// letter a, b, c or d (suits 0 to 3); "Jk" is the joker. Cards are
// separated by blanks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "game/GameState.h"
#include "game/NewGame.h"

namespace gametest {

inline double ParseCard(const std::string& card) {
    if (card == "Jk") return kJokerCode;
    static const char kRanks[] = "A23456789TJQK";
    const char* rank = card.size() == 2 ? std::strchr(kRanks, card[0]) : nullptr;
    if (rank == nullptr || card[1] < 'a' || card[1] > 'd') {
        ADD_FAILURE() << "bad card text " << card;
        return kCardBackCode;
    }
    return CardCode(card[1] - 'a', static_cast<int>(rank - kRanks) + 1);
}

inline std::array<double, 5> ParseHand(const std::string& text) {
    std::array<double, 5> codes{};
    std::istringstream in(text);
    std::string card;
    size_t n = 0;
    while (in >> card) {
        if (n < codes.size()) codes[n] = ParseCard(card);
        ++n;
    }
    if (n != codes.size()) ADD_FAILURE() << "a hand has five cards: " << text;
    return codes;
}

// Lays the hand on the table (slots 11 to 15).
inline void LayHand(const std::array<double, 5>& codes) {
    for (int k = 0; k < 5; ++k) Slot(CardSlots, 11 + k) = codes[static_cast<size_t>(k)];
}

// The won category, or -1 when none is set.
inline int WonCategory() {
    int category = -1;
    for (int k = 0; k < kCategoryCount; ++k) {
        if (Won[k] == 1) {
            EXPECT_EQ(category, -1) << "two won flags";
            category = k;
        }
    }
    return category;
}

// The state after the main program's start-up values, its arrays and a
// first new game at time 0.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { StartGame(52); }

    static void StartGame(double deckSize) {
        SetStartValues();
        HoldFlags.Dim(6);
        CardSlots.Dim(16);
        DeckSize = deckSize;
        SetNewGameValues(0);
    }
};

}  // namespace gametest
