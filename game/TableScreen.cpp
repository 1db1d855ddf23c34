/*
 * Affiche draws one frame of the table over the background in a fixed order: cards with their
 * reveal (only while BetweenGames is 0), overlay, the draw or deal and bet controls chosen by
 * GameState, the score, the pay table, the rotated logo, the win frame, and the pointer last so it
 * lies over the rest. The pay-table blink and the win frame read two ages taken once per call from
 * DrawTime and DealTime. DrawPayTable restarts DealTime when a blink phase ends, and Frame_poker
 * restarts WinFrameTime when a cycle ends, so these timers carry state from frame to frame. Change
 * adds the hold signs and Fin draws the statistics panel.
 */
#include "game/TableScreen.h"

#include "game/CardReveal.h"
#include "game/GameState.h"
#include "game/PointerMotion.h"
#include "game/RuntimeCommands.h"
#include "game/TableLayout.h"
#include "game/TableRules.h"
#include "game/TurnRules.h"

namespace {

// Key codes of the stick.
constexpr double kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208;

// One pay-table row: the label text, the y of its label and gain, and boxY, the top of the blink
// rectangle drawn around that row.
struct PayLine {
    const char* label;
    double y;
    double boxY;
};

// By category index; the labels keep their trailing blanks.
constexpr PayLine kPayLines[kCategoryCount] = {
    {"Q FLUSH ROYAL ", 16, 16},
    {"QUINTE FLUSH       ", 25, 27},
    {"CARRE            ", 34, 36},
    {"FULL              ", 44, 46},
    {"FLUSH               ", 53, 55},
    {"QUINTE                ", 63, 65},
    {"BRELAN               ", 72, 74},
    {"PAIRES               ", 81, 83},
    {"PAIRE                ", 91, 92},
};
// Every row prints its label at x 105 and its gain at x 260; the blink box also starts at the
// label column.
constexpr double kPayLabelX = 105, kPayGainX = 260;
constexpr double kBlinkBoxWidth = 200, kBlinkBoxHeight = 9;

void Print(const char* text, double x, double y) { PrintText(StringValue(text), x, y); }

void PrintFixed(double width, double value, double x, double y) { PrintText(FormatFixed(width, 0, value), x, y); }

void DrawCards() {
    // Card k is slot 10 + k of CardSlots, so cards 1 to 5 read slots 11 to 15; each card's reveal
    // rule is applied right after it is drawn.
    for (int k = 1; k <= 5; ++k) {
        DrawSprite(Slot(CardSlots, 10 + k), kCardX[k], kCardY);
        ApplyRevealRule(k);
    }
}

void DrawOverlay() {
    for (int k = 1; k <= 5; ++k) DrawSprite(kOverlaySprite, kCardX[k], kCardY);
}

// e3 is the age in ms since the draw and ed the age since DealTime; after each gain the font goes
// back to the label font so the next label prints in it.
void DrawPayTable(double e3, double ed) {
    for (int k = 0; k < kCategoryCount; ++k) {
        const PayLine& line = kPayLines[k];
        Print(line.label, kPayLabelX, line.y);
        SetFont(kNumberFont);
        PrintFixed(5, Gains[k], kPayGainX, line.y);
        SetFont(kLabelFont);
        if (BlinkBoxShown(k, e3, ed)) {
            DrawRect(kPayLabelX, line.boxY, kBlinkBoxWidth, kBlinkBoxHeight, 0);
            // Restarting DealTime brings ed back to 0, so the blink cycle starts again on the
            // following frames.
            if (BlinkPhaseOver(ed)) DealTime = GetElapsedMs();
        }
    }
}

void DrawWinFrame(double e3) {
    // Only a deck of 52 or 53 cards shows a win frame; any other DeckSize draws none.
    if (DeckSize != 52 && DeckSize != 53) return;
    if (WinFrameAnimates(e3)) {
        Frame_poker();
    } else {
        DrawSprite(kWinFrameStillSprite, kWinFrameX, kWinFrameY);
    }
}

void MovePointer() {
    // PointerMode 1 follows the mouse; any other value moves the pointer with the four stick keys,
    // passed in the order right, left, down, up.
    if (PointerMode != 1) {
        MovePointerByButtons(IsKeyDown(kKeyRight) != 0, IsKeyDown(kKeyLeft) != 0, IsKeyDown(kKeyDown) != 0,
                             IsKeyDown(kKeyUp) != 0);
    } else {
        double unusedButton = 0;
        GetMouseState(PointerX, PointerY, PointerButton, unusedButton);
        SetMousePosition(PointerX, PointerY);
    }
}

}  // namespace

double Affiche() {
    if (BetweenGames == 0) DrawCards();
    if (OverlayShown()) DrawOverlay();
    // GameState 1 offers the draw; GameState 2 with credit left offers the deal, and each bet
    // button appears only when the bet can move that way.
    if (GameState == 1) {
        Print("CHOISIR", 63, 217);
        DrawSprite(kDrawButtonSprite, kDrawButtonX, kDrawButtonY);
    }
    if (Credit > 0 && GameState == 2) {
        DrawSprite(kDealButtonSprite, kDealButtonX, kDealButtonY);
        Print("MISE", 8, 215);
        PrintFixed(3, Bet, 50, 215);
        if (BetCanGoDown()) DrawSprite(kBetMinusSprite, kBetMinusX, kBetMinusY);
        if (BetCanGoUp()) DrawSprite(kBetPlusSprite, kBetPlusX, kBetPlusY);
    }
    Print("SCORE", 225, 215);
    PrintFixed(5, Credit, 260, 215);

    // The same e3 feeds both the pay table and the win frame, so both judge the same age since the
    // draw.
    const double e3 = GetElapsedMs() - DrawTime;
    const double ed = GetElapsedMs() - DealTime;
    DrawPayTable(e3, ed);

    DrawSpriteRotated(kLogoSprite, kLogoX, kLogoY, LogoAngle);
    AdvanceLogo();

    DrawWinFrame(e3);
    // Between games the win-frame animation runs whatever the deck size, so it can step twice in
    // one call when DrawWinFrame animates too.
    if (BetweenGames == 1) Frame_poker();

    // The pointer is moved before it is drawn, so it shows this frame's position.
    MovePointer();
    DrawSprite(kPointerSprite, PointerX, PointerY);
    SetFont(kLabelFont);
    return 0;
}

double Change() {
    // Hold flags are slots 1 to 5 of HoldFlags; only a value of exactly 1 counts as held.
    for (int k = 1; k <= 5; ++k)
        if (Slot(HoldFlags, k) == 1) DrawSprite(kHoldSignSprite, kHoldSignX[k], kHoldSignY);
    return 0;
}

double Frame_poker() {
    // e is the age of the current win-frame cycle; a picture of 0 means nothing is drawn at that
    // point in the cycle.
    const double e = GetElapsedMs() - WinFrameTime;
    const double picture = WinFramePicture(e);
    if (picture != 0) DrawSprite(picture, kWinFrameX, kWinFrameY);
    if (WinFrameCycleOver(e)) WinFrameTime = GetElapsedMs();
    return 0;
}

namespace {

// The label appears in the statistics font only when labelShown is true; the value is always
// printed in the number font at valueX on the same row.
void PrintStatistic(const char* label, double x, double y, double value, double valueX, bool labelShown) {
    SetFont(kStatisticsFont);
    if (labelShown) Print(label, x, y);
    SetFont(kNumberFont);
    PrintFixed(5, value, valueX, y);
}

}  // namespace

double Fin() {
    // The high pair pays nothing with 53 cards: its label is left out there,
    // its count is still shown.
    PrintStatistic("Paire>10  ", 10, 110, CategoryCount[kHighPair], 85, DeckSize == 52);
    PrintStatistic("2paires  ", 10, 120, CategoryCount[kTwoPairs], 85, true);
    PrintStatistic("Brelan  ", 10, 130, CategoryCount[kThreeOfAKind], 85, true);
    PrintStatistic("Quinte  ", 10, 140, CategoryCount[kStraight], 85, true);
    PrintStatistic("Flush  ", 10, 150, CategoryCount[kFlush], 85, true);
    PrintStatistic("Full  ", 10, 160, CategoryCount[kFullHouse], 85, true);
    PrintStatistic("Carre  ", 10, 170, CategoryCount[kFourOfAKind], 85, true);
    PrintStatistic("Q-Flush  ", 10, 180, CategoryCount[kStraightFlush], 85, true);
    PrintStatistic("Q-F Royal  ", 10, 190, CategoryCount[kRoyalFlush], 85, true);
    // The right column lists the totals from x 150, with their values at x 235.
    PrintStatistic("Coups gagnes  ", 150, 110, HandsWon, 235, true);
    PrintStatistic("Coups joues  ", 150, 120, HandsPlayed, 235, true);
    PrintStatistic("Score max  ", 150, 130, BestCredit, 235, true);
    PrintStatistic("HIT SCORE ", 150, 140, HighScore, 235, true);
    // The label font is restored before the reset hint and stays current after the call.
    SetFont(kLabelFont);
    Print("SELECT reset", 150, 150);
    return 0;
}
