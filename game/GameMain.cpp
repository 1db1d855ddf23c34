/*
 * Runs the game: StartUp once, then PlayTurn for ever. Each turn acts on a quit asked for on the
 * previous turn, reads the volume keys and draws the table. It then runs the between-games panel
 * or the game-over screen, and the hand in play. The win sound, payment and next deal are timed
 * from DrawTime, followed by the bet and cash-out buttons. The table is drawn again, the best
 * credit kept and the frame shown. The exit combination only sets QuitRequested, which the next
 * turn acts on.
 */
#include "game/GameMain.h"

#include "game/Assets.h"
#include "game/CardReveal.h"
#include "game/Deal.h"
#include "game/DeckChoice.h"
#include "game/Draw.h"
#include "game/GameInput.h"
#include "game/GameState.h"
#include "game/HighScore.h"
#include "game/NewGame.h"
#include "game/PayTables.h"
#include "game/RuntimeCommands.h"
#include "game/Selection.h"
#include "game/TableLayout.h"
#include "game/TableScreen.h"
#include "game/TurnRules.h"
#include "game/Winnings.h"

namespace {

// Key codes.
constexpr double kKeyExitCombination = 1;  // VOL+ and VOL- together
constexpr double kKeySelect = 15;
constexpr double kKeyL = 42;
constexpr double kKeyA = 44;
constexpr double kKeyB = 45;
constexpr double kKeyR = 54;
constexpr double kKeyVolumeUp = 201;
constexpr double kKeyVolumeDown = 209;

// The line shown at game over.
constexpr const char kGameOverText[] = "FIN DE PARTIE";

// The title picture until A (touch control) or B (button control); the
// frame of the choice is not presented, and the B that chose is no press on
// the table until it is let go.
void TitleScreen() {
    // A is tested before B, so with both down touch control is chosen.
    for (;;) {
        DrawSprite(kTitleSprite, 0, 0);
        if (IsKeyDown(kKeyA) == 1) {
            PointerMode = 1;
            return;
        }
        if (IsKeyDown(kKeyB) == 1) {
            PointerMode = 0;
            HoldBackButtonB();
            return;
        }
        ShowFrame();
    }
}

void StartUp() {
    // The two arrays are sized before the deal and reveal code use them.
    SetStartValues();
    HoldFlags.Dim(6);
    CardSlots.Dim(16);
    ReadHighScore();
    PlayGameMusic();
    Definir();
    LoadGameSounds();
    LoadTitlePicture();
    // The title waits for its choice before Lire loads the card pictures.
    TitleScreen();
    Lire();
    // The first hand starts face down, with every reveal timed from now.
    D_tire_carte();
    const double now = GetElapsedMs();
    for (int k = 1; k <= 5; ++k) RevealStart[k] = now;
    SetMousePosition(234, 69);
    LoadGameFonts();
}

void GameOver() {
    SetFont(kNumberFont);
    PrintText(StringValue(kGameOverText), kGameOverTextX, kGameOverTextY);
    SetFont(kLabelFont);
    DrawSprite(kQuitSprite, kQuitX, kQuitY);
    if (PointerOver(kQuitSprite, kQuitX, kQuitY) && PressPresent()) EndNormally();
    Fin();
    BetweenGames = 1;
    DrawSprite(kReplaySprite, kReplayX, kReplayY);
    if (PointerOver(kReplaySprite, kReplayX, kReplayY) && PressPresent()) {
        PlayGameSound(kConfirmSound);
        D_tire_carte();
        Definir();
    }
    // The hand is put face down again on every game-over turn, pressed or not.
    D_tire_carte();
}

void HandInPlay() {
    Selection();
    Change();
    // The draw button is tested after the selection and change of this turn.
    if (PointerOver(kDrawButtonSprite, kDrawButtonX, kDrawButtonY) && PressPresent()) {
        PlayGameSound(kClickSound);
        DrawAndEvaluate(GetElapsedMs());
    }
}

void BetButtons() {
    // When the gate is open, BetRepeatTime is restarted below whether or not a bet button was
    // pressed.
    if (!BetButtonsDue(GetElapsedMs())) return;
    if (BetCanGoDown() && PointerOver(kBetMinusSprite, kBetMinusX, kBetMinusY) && PressPresent()) {
        Bet -= 1;
        PlayGameSound(kClickSound);
        // A rectangle covers the pressed button and is shown at once.
        DrawRect(kBetMinusX, 219, 11, 11, 0);
        PresentAtOnce();
    }
    if (BetCanGoUp() && PointerOver(kBetPlusSprite, kBetPlusX, kBetPlusY) && PressPresent()) {
        Bet += 1;
        PlayGameSound(kClickSound);
        DrawRect(kBetPlusX, 218, 11, 11, 0);
        PresentAtOnce();
    }
    BetRepeatTime = GetElapsedMs();
}

void CashOutButton() {
    if (!CashOutOffered()) return;
    DrawSprite(kCashOutSprite, kCashOutX, kCashOutY);
    if (PointerOver(kCashOutSprite, kCashOutX, kCashOutY) && PressPresent()) {
        PlayGameSound(kConfirmSound);
        CashOut();
    }
}

}  // namespace

void PlayTurn() {
    // QuitRequested was set at the end of an earlier turn by the exit combination.
    if (QuitRequested != 0) EndNormally();
    WatchButtonBRelease();

    AdjustVolumes(IsKeyDown(kKeyVolumeDown) == 1, IsKeyDown(kKeyVolumeUp) == 1, IsKeyDown(kKeyL) == 1,
                  IsKeyDown(kKeyR) == 1);
    SetMusicVolume(MusicVolume);

    // The table is drawn here and again after the turn's changes.
    Affiche();

    if (BetweenGames == 1) {
        if (IsKeyDown(kKeySelect) != 0) ResetHighScore();
        Choix_jeux();
    }
    if (GameOverShown()) GameOver();
    if (GameState == 1) HandInPlay();

    // The clock is read separately for e1 and e2, so the two values can differ slightly.
    const double e1 = GetElapsedMs() - DrawTime;
    const double e2 = GetElapsedMs() - DrawTime;
    LowerBetToCredit(e1, 1450);
    if (WinSoundDue(e2)) {
        PlayGameSound(kWinSound);
        // Clearing the pending flag keeps the win sound to one play.
        WinSoundPending = 0;
    }
    BetButtons();
    RefreshGains();
    // The win is paid on the bet staked on the hand, whatever the bet
    // buttons did since the draw.
    if (PaymentDue(e1, e2)) Gagner();
    // PressPresent is tested before the pointer is over the deal button.
    if (DealPossible(e1, e2) && PressPresent() && PointerOver(kDealButtonSprite, kDealButtonX, kDealButtonY)) {
        PlayGameSound(kClickSound);
        DealHand(GetElapsedMs());
    }
    CashOutButton();

    Affiche();

    // BestCredit keeps the highest credit reached.
    if (Credit > BestCredit) BestCredit = Credit;
    LowerBetToCredit(e1, 1500);
    ShowFrame();
    // The background is laid for the next turn, as PresentAtOnce does.
    DrawSprite(kBackgroundSprite, 0, 0);
    if (IsKeyDown(kKeyExitCombination) != 0) QuitRequested = 1;
}

// GameMain never returns; the gains are refreshed once before the first turn.
void GameMain() {
    StartUp();
    RefreshGains();
    for (;;) PlayTurn();
}
