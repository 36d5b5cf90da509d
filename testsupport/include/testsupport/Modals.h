// Modal windows that nothing in a test answered. The platform layer aborts the
// program on such a modal unless a handler takes it; while an UnexpectedModals
// lives, each one is recorded and cancelled instead, and Check() turns what was
// recorded into failures of the running test. A test that expects one takes it
// with Take() first.
//
//   class DialogTest : public testsupport::ModalTest {};   // checks in TearDown
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxwin.h"
#include "port/responder.h"

namespace testsupport {

class UnexpectedModals {
 public:
  UnexpectedModals() {
    Recorded().clear();
    port::SetModalFailureHandler([](const CString& s) { Recorded().push_back(port::WideToMultiByte(s.str(), CP_UTF8)); });
  }
  ~UnexpectedModals() {
    Report();
    port::SetModalFailureHandler(nullptr);
  }
  UnexpectedModals(const UnexpectedModals&) = delete;
  UnexpectedModals& operator=(const UnexpectedModals&) = delete;

  // Lets posted work run (it may open a modal), then fails the test for each
  // modal recorded.
  void Check() {
    port::PumpMessages();
    Report();
  }
  // The modals recorded so far, which no longer count as failures.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(Recorded());
    return taken;
  }

 private:
  static std::vector<std::string>& Recorded() {
    static std::vector<std::string> s_recorded;
    return s_recorded;
  }
  void Report() {
    for (const std::string& s : Take()) ADD_FAILURE() << "modal failure: " << s;
  }
};

// A test in which an unexpected modal is a failure (see above).
class ModalTest : public ::testing::Test {
 protected:
  void TearDown() override { m_modals.Check(); }
  std::vector<std::string> TakeFailures() { return m_modals.Take(); }

  UnexpectedModals m_modals;
};

}  // namespace testsupport
