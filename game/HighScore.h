// The high score kept in "Hit Score.ini", section "HitScore", key "1".
#pragma once

// Start-up: HighScore := the number of the stored value; a missing file,
// section or key gives 0.
void ReadHighScore();

// hit_score: writes HighScore as its number text and saves the file.
// Returns 0.
double hit_score();

// SELECT between games: the stored value becomes "10" and HighScore is read
// back from it; the file is saved.
void ResetHighScore();

// Cash-out after its sound: banks BestCredit as the high score when it
// beats it (and writes it), clears the hand's results, turns the hand face
// down and empties the credit.
void CashOut();
