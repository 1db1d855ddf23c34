/*
 * Reads, writes and resets the high score in an INI file, opening the file before each access and
 * saving it after each write. CashOut banks the best credit into it at the end of a game.
 */
#include "game/HighScore.h"

#include "core/NumberText.h"
#include "core/StringValue.h"
#include "files/IniStore.h"
#include "game/Deal.h"
#include "game/GameState.h"

namespace {

const char kHighScoreFile[] = "Hit Score.ini";
const char kHighScoreSection[] = "HitScore";

// The key is the text of the integer 1.
StringValue HighScoreKey() { return StringValue(1); }

double StoredHighScore() {
    return TextToNumber(GetIniValue(StringValue(kHighScoreSection), HighScoreKey()).CStr());
}

// Opening the empty name writes the changed store back to its file.
void SaveIniFile() { OpenIniFile(StringValue("")); }

}  // namespace

void ReadHighScore() {
    OpenIniFile(StringValue(kHighScoreFile));
    HighScore = StoredHighScore();
}

double hit_score() {
    OpenIniFile(StringValue(kHighScoreFile));
    PutIniValue(StringValue(kHighScoreSection), HighScoreKey(), StringValue(HighScore));
    SaveIniFile();
    return 0;
}

void ResetHighScore() {
    OpenIniFile(StringValue(kHighScoreFile));
    PutIniValue(StringValue(kHighScoreSection), HighScoreKey(), StringValue(10));
    HighScore = StoredHighScore();
    SaveIniFile();
}

// Compares BestCredit rather than Credit, so a credit that peaked earlier and was lost afterwards
// still counts.
void CashOut() {
    if (BestCredit > HighScore) {
        HighScore = BestCredit;
        hit_score();
    }
    ClearHandResults();
    D_tire_carte();
    Credit = 0;
}
