// What the design foundation asks of the main window and its pages, besides the
// product-database connection (ProductDb.h). The foundation declares these
// services and the main window's folder defines them, so that the foundation
// needs no header of the main window.
#pragma once

#include "afxwin.h"

// The design library's shared label font, created by the main window's
// initialisation, and the group-box font that the project-settings page
// creates; each null until then.
AFX_EXT_DATA extern CFont* g_pFont;
AFX_EXT_DATA extern CFont* g_pProjectSetGroupFont;

// The main window's notice dialog (OK and Cancel; the caption is its title) and
// query dialog (Yes, No and Cancel), shown modally with the library's own
// resources; the button pressed.
int ShowNoticeDlg(const CString& szCaption, const CString& szText);
int ShowQueryDlg(const CString& szCaption, const CString& szText);

// Has the project-settings page write the project's unit settings as the
// defaults of new projects; nothing while the main window has no such page.
void SaveUnitSetDefaults();

// Sets the main window's page state (2 the piping page; a property dialog of
// the piping page sets its own while it is shown) and refreshes the main
// window's navigation buttons; nothing without a main window.
void SetDesignPageState(int nPage);

// The main window while it has a window, to own the library's progress and
// question windows; null otherwise.
CWnd* GetDesignMainWindow();
