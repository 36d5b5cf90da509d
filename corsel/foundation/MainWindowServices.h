// What the design foundation asks of the main window and its pages, the
// product-database connection of ProductDb.h included. The foundation declares
// the services and answers them through the one object that the main window
// registers (HMainWindowServices); without one (headless, in tests) each
// gives its default answer. So the foundation needs no header of the main
// window, and links without it.
#pragma once

#include "afxwin.h"

class CAdoConnection;

// The main window's answers; the main window registers them while it lives.
class HMainWindowServices {
 public:
  virtual CAdoConnection* ProductConnection() = 0;
  virtual void EnsureProductDatabaseOpen(const CString& szVersion) = 0;
  virtual CString ProductDatabaseVersion() = 0;
  virtual CWnd* MainWindow() = 0;
  virtual void SaveUnitSetDefaults() = 0;
  virtual void SetPageState(int nPage) = 0;

 protected:
  ~HMainWindowServices() = default;
};
// Registers the answers (null withdraws them).
AFX_EXT_API void SetMainWindowServices(HMainWindowServices* pServices);

// The design library's shared label font, created by the main window's
// initialisation, and the group-box font that the project-settings page
// creates; each null until then.
AFX_EXT_DATA extern CFont* g_pFont;
AFX_EXT_DATA extern CFont* g_pProjectSetGroupFont;

// The notice dialog (OK and Cancel; the caption is its title) and the query
// dialog (Yes, No and Cancel) of NoticeDlg.h, shown modally with the library's
// own resources; the button pressed.
int ShowNoticeDlg(const CString& szCaption, const CString& szText);
int ShowQueryDlg(const CString& szCaption, const CString& szText);

// Has the project-settings page write the project's unit settings as the
// defaults of new projects; nothing while the main window has no such page.
void SaveUnitSetDefaults();

// Sets the main window's page state (2 the piping page; a property dialog of
// the piping page sets its own while it is shown) and refreshes the main
// window's navigation buttons; nothing without a main window, or while
// another page than the piping page is shown.
void SetDesignPageState(int nPage);

// The main window while it has a window, to own the library's progress and
// question windows; null otherwise.
CWnd* GetDesignMainWindow();
