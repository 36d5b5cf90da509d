// The requests the design library sends to its host: window messages, sent
// synchronously to the application's main window with wParam and lParam 0.
// The host program includes this header to answer them, so both sides name
// the same numbers. (WM_USER comes from the window headers of the includer.)
#pragma once

// Write the project to its file path (asking for one when it has none); the
// answer is 1 when the file was written.
#define WM_HOST_SAVE_PROJECT (WM_USER + 100)
// The translation object was created: the host may retitle itself.
#define WM_HOST_LANGUAGE_LOADED (WM_USER + 101)
// The main window took up the language of the translation object (at its
// start and after the person chose another): the host follows it, its title
// and the libraries' own translation.
#define WM_HOST_LANGUAGE_CHANGED (WM_USER + 102)
// Ask for a project file and read it; the answer is 1 when a project was read.
#define WM_HOST_OPEN_PROJECT (WM_USER + 110)
