// The folder of what a running program writes under "\result" of the program
// folder: the result page "result.htm", the diagram pictures under "image\"
// ("System<n>.emf", ".bmp", "System<n>_Electric.emf", ".bmp") and the report's
// passing files. Every program started from one program folder has a folder of
// its own, so that two programs never show or overwrite each other's page and
// pictures. The templates under "\result" (the Word templates, the quotation
// workbooks) stay where they are.
//
// The folder is made at the library's start and removed at its end. Its
// program holds a lock on the file "lock" in it (flock) while it runs; the
// kernel lets the lock go however the program ends. At a start, a folder whose
// lock nobody holds belongs to a program that is gone and is removed; a folder
// whose lock is held is never touched. The starts and ends of the programs
// of one folder take turns through the lock file "runs.lock" under "\result",
// so a start never finds another program's folder half made.
#pragma once

#include "afx.h"

// Program folder + "\result\run-<process id>-<start time>", without a trailing
// backslash; where something already lay at that name when the folder was
// made, that name + "-<n>" (n up to 99), and where all those are taken, that
// name + "-" and six random letters. The name is the program's for its whole run.
AFX_EXT_API CString ResultFolder();
// Whether OpenResultFolder was called and could not make the folder.
AFX_EXT_API bool ResultFolderFailed();
// MakeFolderPath for the writers of the result folder: once OpenResultFolder
// was called, a folder at or under ResultFolder() is made only inside the
// folder this program made and while that name still is that folder, each
// step a folder of its own (no link); false otherwise, the last error
// ERROR_PATH_NOT_FOUND, so that the writer's box says the folder is missing
// and could not be made. Any other folder, and any folder while the library
// runs without its start (tests, tools), is made as MakeFolderPath makes it.
AFX_EXT_API bool MakeResultFolderPath(const CString& szFolder);

// Removes the folders of programs that are gone (folders of this user only,
// never through a link), then makes this program's folder new, with its
// "image" folder, and holds its lock. Nothing is ever written into a folder,
// file or link that lay at its name before. FALSE when the folder
// could not be made: the main window says so at its start, and the writers
// when they write (MakeResultFolderPath). A second call
// while open does nothing.
AFX_EXT_API BOOL OpenResultFolder();
// Removes this program's folder with everything in it, while its name is
// still the folder this program made; a link in it is removed as a name.
AFX_EXT_API void CloseResultFolder();
