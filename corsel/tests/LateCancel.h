// Cancel pressed late in a document's work (CAnsweringWork), as a person
// presses it: its button, or Escape on the progress window. The work runs to
// its end once, its passes that show the Cancel counted; then once for each
// case, the act done at the last pass that shows the Cancel (the document
// whole, about to be written: it must stop, nothing written) or at the first
// pass that shows none (the document being written: it must go on).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "AnsweringWork.h"
#include "ProgressWnd.h"
#include "port/responder.h"

struct SLateCancel {
  const char* szWhat;
  bool bEscape;
  bool bWritten;  // acted on while the document is written: it goes on
};

inline constexpr SLateCancel kLateCancels[] = {{"Cancel at the last pass", false, false},
                                               {"Escape at the last pass", true, false},
                                               {"Cancel while the document is written", false, true},
                                               {"Escape while the document is written", true, true}};

// work() runs the work once; look(progress) is told of every pass of the run
// to its end; check(case, bCancelShown) looks at what each case's run left.
inline void EachLateCancel(const std::function<void()>& work, const std::function<void(CProgressWnd&)>& look,
                           const std::function<void(const SLateCancel&, bool bCancelShown)>& check) {
  auto shown = [](CProgressWnd& progress) { return progress.GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE; };
  int nShownPasses = 0;
  CAnsweringWork::SetPassHook([&](CProgressWnd& progress) {
    nShownPasses += shown(progress) ? 1 : 0;
    look(progress);
  });
  work();
  CAnsweringWork::SetPassHook({});
  ASSERT_GT(nShownPasses, 0) << "no pass of the work showed a Cancel";
  for (const SLateCancel& c : kLateCancels) {
    SCOPED_TRACE(c.szWhat);
    int nShown = 0;
    bool bActed = false, bCancelShown = false;
    CAnsweringWork::SetPassHook([&](CProgressWnd& progress) {
      const bool bShown = shown(progress);
      nShown += bShown ? 1 : 0;
      if (bActed || (c.bWritten ? bShown : nShown != nShownPasses)) return;
      bActed = true;
      bCancelShown = bShown;
      if (c.bEscape)
        port::user::Key(&progress, VK_ESCAPE);
      else
        EXPECT_EQ(port::user::Click(progress.GetDlgItem(IDCANCEL)), c.bWritten ? FALSE : TRUE);
    });
    work();
    CAnsweringWork::SetPassHook({});
    ASSERT_TRUE(bActed) << "no pass at that moment";
    EXPECT_EQ(bCancelShown, !c.bWritten);
    check(c, bCancelShown);
  }
}
