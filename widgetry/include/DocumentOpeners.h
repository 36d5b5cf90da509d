// What becomes of a document handed to the desktop's opener: one the
// word-processor and spreadsheet stand-ins wrote, or a file the program wrote
// to be looked at (the picture of a diagram).
//
// The opener is started and watched, never waited for: the program goes on at
// once, the person's input reaching it as before. The opener may take the
// document at once, after seconds (xdg-open gives up after about seven when no
// program opens that kind of file), or become the program that shows it and
// run as long as that program does. When it ends without a program taking the
// document, whenever that is, the handler is told the document's path on the
// window's thread, from the event loop, once no work holds the person's input
// (port::InputHeld); a document a program took is told of to nobody.
#pragma once

#include <cstddef>

#include "afx.h"

namespace widgetry_documents {

using UnopenedHandler = void (*)(const CString& strPath);
// The design library sets one at its start (the box with the document's path).
void SetUnopenedHandler(UnopenedHandler pfnHandler);
// Hands the document (an existing file) to the desktop's opener and returns
// at once: false when no opener could be started (nothing will open it). The
// opener is watched from the event loop: its end without a program taking
// the document is told to the unopened-document handler.
bool HandToOpener(const CString& strPath);
// The documents handed to openers whose end has not yet been told (an opener
// still running, or one that ended without a program while work held the
// input).
size_t OpenersWatched();

}  // namespace widgetry_documents
