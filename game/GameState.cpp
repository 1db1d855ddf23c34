/*
 * Holds the game's shared numeric state, starting at the same values that SetStartValues restores.
 * The pay tables start at zero and are filled only by that call. ClearHandResults resets only the
 * evaluation counters and won flags, so it can run between hands.
 */
#include "game/GameState.h"

#include <algorithm>
#include <iterator>

#include "game/PayTables.h"

double Credit = 10;
double Bet = 1;
double StakedBet = 0;
double GameState = 0;
double BetweenGames = 1;
double DeckSize = 52;
double HighScore = 0;
double BestCredit = 0;
double WinPending = 0;
double WinSoundPending = 0;
double WinSoundDelay = 0;
double QuitRequested = 0;
double PointerMode = 0;
double PointerX = 212;
double PointerY = 78;
double PointerButton = 0;
double MusicVolume = 1;
double SoundVolume = 1;
double LogoAngle = 0;
double LogoStep = 0;
double LogoPassCount = 0;
double HoldDebounceMs = 400;
double DrawTime = 0;
double DealTime = 0;
double BetRepeatTime = 0;
double DeckChoiceTime = 0;
double WinFrameTime = 0;
double RevealStart[6] = {};
double RevealDelay[6] = {};
double HoldToggleTime[6] = {};
// Filled by SetStartValues and by every new game.
double PayTable52[kCategoryCount] = {};
double PayTable53[kCategoryCount] = {};
double ActivePay[kCategoryCount] = {};
double Gains[kCategoryCount] = {};
double Won[kCategoryCount] = {};
double CategoryCount[kCategoryCount] = {};
double HandsWon = 0;
double HandsPlayed = 0;

// Indexed by suit 0 to 3 as in the card code. Tri only adds to these, so they must be zeroed
// before each hand is counted.
double SuitCount[4] = {};
double JokerPresent = 0;
double RankCount[14] = {};
double FlushFlag = 0;
double PairCount = 0;
double HighPairCount = 0;
double ThreeFlag = 0;
double NaturalThreeFlag = 0;
double StraightFlag = 0;
double AceHighStraightFlag = 0;
double FullFlag = 0;
double FourFlag = 0;
double StraightFlushFlag = 0;
double RoyalFlag = 0;

// Both arrays start with no storage (constant initialisation); their
// destructors, registered at start-up, free heap storage at process exit.
NumberArray CardSlots;
NumberArray HoldFlags;

namespace {
// Takes the array by reference so that N is its real length, which a decayed pointer would lose.
template <size_t N>
void Zero(double (&values)[N]) {
    std::fill(std::begin(values), std::end(values), 0.0);
}
}  // namespace

// Must run before Tri for each hand, since Tri and Resultat only add to counters and raise flags.
// Clearing Won here also ends the last hand's pay-table blink and win frame, which both test it.
void ClearHandResults() {
    Zero(SuitCount);
    JokerPresent = 0;
    Zero(RankCount);
    FlushFlag = 0;
    PairCount = 0;
    HighPairCount = 0;
    ThreeFlag = 0;
    NaturalThreeFlag = 0;
    StraightFlag = 0;
    AceHighStraightFlag = 0;
    FullFlag = 0;
    FourFlag = 0;
    StraightFlushFlag = 0;
    RoyalFlag = 0;
    Zero(Won);
}

void SetStartValues() {
    Credit = 10;
    Bet = 1;
    StakedBet = 0;
    GameState = 0;
    BetweenGames = 1;
    DeckSize = 52;
    HighScore = 0;
    BestCredit = 0;
    WinPending = 0;
    WinSoundPending = 0;
    WinSoundDelay = 0;
    QuitRequested = 0;
    PointerMode = 0;
    PointerX = 212;
    PointerY = 78;
    PointerButton = 0;
    MusicVolume = 1;
    SoundVolume = 1;
    LogoAngle = 0;
    LogoStep = 0;
    LogoPassCount = 0;
    HoldDebounceMs = 400;
    DrawTime = 0;
    DealTime = 0;
    BetRepeatTime = 0;
    DeckChoiceTime = 0;
    WinFrameTime = 0;
    Zero(RevealStart);
    Zero(RevealDelay);
    Zero(HoldToggleTime);
    // Fills the pay tables but not ActivePay, which is zeroed next, so every gain stays 0 until
    // SelectActivePay runs at a new game.
    SetPayTables();
    Zero(ActivePay);
    Zero(Gains);
    Zero(CategoryCount);
    HandsWon = 0;
    HandsPlayed = 0;
    ClearHandResults();
}
