#include "game/SubNameTable.h"

#include "game/Assets.h"
#include "game/CardReveal.h"
#include "game/Deal.h"
#include "game/DeckChoice.h"
#include "game/Draw.h"
#include "game/HandEvaluation.h"
#include "game/HighScore.h"
#include "game/NewGame.h"
#include "game/PayTables.h"
#include "game/Selection.h"
#include "game/TableScreen.h"
#include "game/Winnings.h"

// Kept in strcmp order of the names.
const SubEntry SubNameTable[] = {
    {Affiche, "Affiche"},
    {Affiche_c1, "Affiche_c1"},
    {Affiche_c2, "Affiche_c2"},
    {Affiche_c3, "Affiche_c3"},
    {Affiche_c4, "Affiche_c4"},
    {Affiche_c5, "Affiche_c5"},
    {Change, "Change"},
    {Change_carte, "Change_carte"},
    {Choix_jeux, "Choix_jeux"},
    {D_tire_carte, "D_tire_carte"},
    {Definir, "Definir"},
    {Fin, "Fin"},
    {Frame_poker, "Frame_poker"},
    {Gagner, "Gagner"},
    {Gain, "Gain"},
    {Jok, "Jok"},
    {Lire, "Lire"},
    {Resultat, "Resultat"},
    {Selection, "Selection"},
    {Tire_carte, "Tire_carte"},
    {Tri, "Tri"},
    {hit_score, "hit_score"},
    {nullptr, nullptr},
};
