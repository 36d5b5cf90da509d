// What the results page asks of the main window; the main window's folder
// defines these, so that the page needs no header of the main window.
#pragma once

// Asks the host to save the project; true only when the host answers that it
// wrote it. False without a main window.
bool SaveProjectByHost();
// Starts the drafting program on the project file; nothing without a main window.
void StartDraftingProgram();
