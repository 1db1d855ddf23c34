// The two pay tables and the gains of the current bet.
#pragma once

#include "game/GameState.h"

// Pay per unit of bet, by category index: 52 cards, and 53 with the joker.
constexpr double kPay52[kCategoryCount] = {1000, 100, 25, 9, 6, 4, 3, 2, 1};
constexpr double kPay53[kCategoryCount] = {500, 80, 20, 7, 5, 4, 3, 2, 0};

// PayTable52 and PayTable53 := the fixed values.
void SetPayTables();

// ActivePay := the table of DeckSize (52 or 53); any other size leaves it.
void SelectActivePay();

// Jok: the same as a sub of the game; returns 0.
double Jok();

// Gains [k] := Bet * ActivePay [k] for every category: the gains shown on
// the table for the bet now set.
void RefreshGains();
