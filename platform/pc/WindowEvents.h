// The board window's events, for the board's input side.
//
// The window (SDL 1.2 video) exists only in window mode with a display. Its
// keyboard, mouse and close events go to one registered handler; they are
// fetched by PumpWindowEvents, which the display also calls after every shown
// frame. Without a handler the events are dropped, except a close request,
// which stays in SDL's queue (SDL_PeepEvents with SDL_QUITMASK finds it).
#pragma once

union SDL_Event;

namespace platform {

using WindowEventHandler = void (*)(const SDL_Event& event);

// Registers the handler (null removes it).
void SetWindowEventHandler(WindowEventHandler handler);
// Fetches the window's pending events and hands each to the handler; does
// nothing when there is no window.
void PumpWindowEvents();
// Whether the window is open.
bool WindowIsOpen();

}  // namespace platform
