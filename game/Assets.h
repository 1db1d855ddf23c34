// The game's data files: pictures, sounds, fonts and music.
#pragma once

// Lire: black becomes the key colour, then the 53 card faces, the card back
// and the interface pictures are loaded into their sprites. Returns 0.
double Lire();

// The five sound effects into slots 1 to 5.
void LoadGameSounds();
// The three fonts (1 labels, 2 statistics labels, 3 numbers); font 1 is
// made current.
void LoadGameFonts();
// The music, looping.
void PlayGameMusic();
// The title picture (with the runtime's default key colour).
void LoadTitlePicture();
