// The drafting program's application object.
#pragma once

#include "afxwin.h"

class CDrawmillApp : public CWinApp {
 public:
  CDrawmillApp() : CWinApp(L"Drawmill") {}
  BOOL InitInstance() override;
};

// The project path of a command line: one pair of surrounding double quotes
// removed (the main window quotes the path so that blanks survive), then the
// path made absolute in the suite's path form. Empty stays empty.
CString ProjectPathFromCommandLine(const CString& szCommandLine);
