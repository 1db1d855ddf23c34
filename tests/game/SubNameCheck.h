// The game's sub names in the order the call-by-name table must hold them,
// and a check of a table against them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "game/SubNameTable.h"

namespace gametest {

constexpr const char* kSubNames[] = {
    "Affiche",    "Affiche_c1",  "Affiche_c2", "Affiche_c3", "Affiche_c4", "Affiche_c5",
    "Change",     "Change_carte", "Choix_jeux", "D_tire_carte", "Definir",   "Fin",
    "Frame_poker", "Gagner",     "Gain",       "Jok",        "Lire",       "Resultat",
    "Selection",  "Tire_carte",  "Tri",        "hit_score",
};
constexpr int kSubCount = 22;
static_assert(sizeof(kSubNames) / sizeof(kSubNames[0]) == kSubCount);

// The table holds exactly the 22 names in this order, each with a sub,
// sorted strictly by strcmp, and ends with a null sub.
inline ::testing::AssertionResult CheckSubNameTable(const SubEntry* table) {
    for (int i = 0; i < kSubCount; ++i) {
        if (table[i].function == nullptr)
            return ::testing::AssertionFailure() << "the table ends after " << i << " entries";
        if (table[i].name == nullptr || std::strcmp(table[i].name, kSubNames[i]) != 0)
            return ::testing::AssertionFailure()
                   << "entry " << i << " is \"" << (table[i].name ? table[i].name : "(null)") << "\", not \""
                   << kSubNames[i] << "\"";
        if (i > 0 && std::strcmp(table[i - 1].name, table[i].name) >= 0)
            return ::testing::AssertionFailure() << "entry " << i << " is out of strcmp order";
    }
    if (table[kSubCount].function != nullptr)
        return ::testing::AssertionFailure() << "no null entry after the 22 subs";
    return ::testing::AssertionSuccess();
}

}  // namespace gametest
