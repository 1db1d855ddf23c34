/*
 * Fills the pay tables, selects one by deck size and scales it by the bet.
 */
#include "game/PayTables.h"

void SetPayTables() {
    for (int k = 0; k < kCategoryCount; ++k) {
        PayTable52[k] = kPay52[k];
        PayTable53[k] = kPay53[k];
    }
}

void SelectActivePay() {
    const double* table = nullptr;
    if (DeckSize == 52) table = PayTable52;
    if (DeckSize == 53) table = PayTable53;
    if (table == nullptr) return;
    for (int k = 0; k < kCategoryCount; ++k) ActivePay[k] = table[k];
}

double Jok() {
    SelectActivePay();
    return 0;
}

// For example, bet 3 with 52 cards gives 3 * 1000 = 3000 for a royal flush.
void RefreshGains() {
    for (int k = 0; k < kCategoryCount; ++k) Gains[k] = Bet * ActivePay[k];
}
