// The video-poker game's process-wide state.
//
// Every game variable is a number (a double) that every sub reads and writes
// directly. Flags hold 1 or 0 and are compared with 1 or 0, never tested for
// truth. Times are milliseconds of the elapsed-time command. Per-card values
// are indexed 1 to 5 (index 0 unused); tables indexed by category use the
// category index below.
#pragma once

#include "core/NumberArray.h"

// Card codes; the code is also the sprite number of the card's picture.
// A card is 1000 + 13 * suit + rank, suit 0 to 3, rank 1 (ace) to 13 (king).
constexpr double kFirstCardCode = 1001;
constexpr double kLastPlainCardCode = 1052;
constexpr double kJokerCode = 1053;
constexpr double kCardBackCode = 1054;

constexpr double CardCode(int suit, int rank) { return 1000 + 13 * suit + rank; }

// Reveal delay of card k (1 to 5) after a deal: 300, 500, 700, 900, 1100 ms.
constexpr double DealRevealDelay(int k) { return 100 + 200 * k; }

// The paying categories, highest first, as the pay table shows them.
enum Category : int {
    kRoyalFlush = 0,
    kStraightFlush = 1,
    kFourOfAKind = 2,
    kFullHouse = 3,
    kFlush = 4,
    kStraight = 5,
    kThreeOfAKind = 6,
    kTwoPairs = 7,
    kHighPair = 8,  // a pair of jacks or better
};
constexpr int kCategoryCount = 9;

// Credit and bet.
extern double Credit;        // shown as "SCORE"
extern double Bet;           // the bet per hand, shown as "MISE"
extern double StakedBet;     // the bet taken from the credit at the last deal
// Phase of play.
extern double GameState;     // 2 waiting for a deal, 1 from the deal to the draw
extern double BetweenGames;  // 1 before a game's first deal and at game over
extern double DeckSize;      // 52, or 53 with the joker
// Scores.
extern double HighScore;     // kept in "Hit Score.ini"
extern double BestCredit;    // highest credit seen since the program started
// Win.
extern double WinPending;       // 1 from a winning draw until it is paid
extern double WinSoundPending;  // 1 from a winning draw until its sound plays
extern double WinSoundDelay;    // ms after the draw before the win sound
extern double QuitRequested;
// Pointer and volumes.
extern double PointerMode;  // 1 touchscreen, 0 direction buttons
extern double PointerX;
extern double PointerY;
extern double PointerButton;
extern double MusicVolume;
extern double SoundVolume;
// Logo.
extern double LogoAngle;
extern double LogoStep;
extern double LogoPassCount;
// Timers.
extern double HoldDebounceMs;
extern double DrawTime;
extern double DealTime;
extern double BetRepeatTime;
extern double DeckChoiceTime;
extern double WinFrameTime;
extern double RevealStart[6];
extern double RevealDelay[6];
extern double HoldToggleTime[6];
// Pay tables, gains, won category and statistics, by category index.
extern double PayTable52[kCategoryCount];
extern double PayTable53[kCategoryCount];
extern double ActivePay[kCategoryCount];
extern double Gains[kCategoryCount];
extern double Won[kCategoryCount];
extern double CategoryCount[kCategoryCount];
extern double HandsWon;
extern double HandsPlayed;

// Hand counters of the evaluation.
extern double SuitCount[4];
extern double JokerPresent;
extern double RankCount[14];  // 1 ace ... 13 king; index 0 unused
// Result flags of the evaluation.
extern double FlushFlag;
extern double PairCount;
extern double HighPairCount;
extern double ThreeFlag;
extern double NaturalThreeFlag;
extern double StraightFlag;
extern double AceHighStraightFlag;
extern double FullFlag;
extern double FourFlag;
extern double StraightFlushFlag;
extern double RoyalFlag;

// Slots 1-5 the dealt cards, 6-10 their replacements (slot k + 5 replaces
// card k), 11-15 the hand on the table. Dimensioned 16 by the main program.
extern NumberArray CardSlots;
// Slot k (1 to 5) is 1 while card k is held. Dimensioned 6.
extern NumberArray HoldFlags;

// An element of a game array, through the array's index check.
inline double& Slot(NumberArray& array, int index) { return *array.At(index); }

// The values in force before the first new game: deck 52, credit 10, bet 1,
// volumes 1, between games, hold debounce 400, pointer at (212, 78), the pay
// tables; every other variable 0. Leaves the arrays alone.
void SetStartValues();

// Zeroes every hand counter, every result flag and every won flag.
void ClearHandResults();
