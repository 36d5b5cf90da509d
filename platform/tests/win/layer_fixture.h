// The fixture of the window-layer tests: modal failures become recorded failures
// that a test may expect; any left over fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxwin.h"
#include "port/responder.h"

inline std::vector<std::string>& ModalFailures() {
  static std::vector<std::string> s_failures;
  return s_failures;
}

inline std::string Narrow(const CString& s) { return port::WideToMultiByte(s.str(), CP_UTF8); }

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModalFailures().clear();
    port::SetModalFailureHandler([](const CString& s) { ModalFailures().push_back(Narrow(s)); });
  }
  void TearDown() override {
    port::PumpMessages();
    for (const std::string& f : ModalFailures()) ADD_FAILURE() << "modal failure: " << f;
    ModalFailures().clear();
    port::SetModalFailureHandler(nullptr);
  }
  // Takes the recorded failures (for tests that expect one).
  std::vector<std::string> TakeFailures() {
    std::vector<std::string> v;
    v.swap(ModalFailures());
    return v;
  }
};
