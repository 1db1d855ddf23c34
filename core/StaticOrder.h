// The order in which the runtime's static objects are built before main.
//
// Each static object registers its destructor when it is built, so at
// process exit they are destroyed in the reverse order: the game's arrays
// first, the display object near the end (its teardown prints
// "Cleaning up..." as the last line). The engine's exit handler is
// registered later still (by InitEngine, during main), so it runs before
// every one of these destructors.
//
// A static object of the runtime declares its place with
//     T object GP2X_STATIC_ORDER(kStaticOrderIniStore);
// Objects without a place are built after all of these and destroyed before
// them.
#pragma once

#define GP2X_STATIC_ORDER(place) __attribute__((init_priority(place)))

// Fixed-point tables and the GL state.
constexpr int kStaticOrderTables = 1100;
// The display object.
constexpr int kStaticOrderDisplay = 1200;
// The polygon and 3D units.
constexpr int kStaticOrderScene = 1300;
// The command layer, in this order.
constexpr int kStaticOrderLibraryTables = 1400;  // library handle table, then library name table
constexpr int kStaticOrderLineFiles = 1410;      // the LineFile table
constexpr int kStaticOrderFileChannels = 1420;   // the eight file channels
constexpr int kStaticOrderIniStore = 1430;       // the global IniStore
constexpr int kStaticOrderCommandLine = 1440;    // CommandLine
// The runtime unit.
constexpr int kStaticOrderProjectName = 1500;    // ProjectName
// The translated game's arrays.
constexpr int kStaticOrderGame = 1600;
