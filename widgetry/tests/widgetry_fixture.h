// Shared fixture of the Widgetry tests: a private registry and temporary
// folder, and modal failures recorded as test failures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxwin.h"
#include "port/responder.h"
#include "win/codepage.h"

inline std::vector<std::string>& ModalFailures() {
  static std::vector<std::string> s_failures;
  return s_failures;
}

// A folder of its own for this test program: the registry file lives there.
inline std::filesystem::path TestFolder() {
  static std::filesystem::path s_folder = [] {
    auto p = std::filesystem::temp_directory_path() / ("widgetry_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    setenv("XDG_CONFIG_HOME", (p / "config").c_str(), 1);
    return p;
  }();
  return s_folder;
}

inline CString WinPath(const std::filesystem::path& p) { return CString(p.wstring().c_str()); }

class WidgetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestFolder();
    ModalFailures().clear();
    port::SetModalFailureHandler(
        [](const CString& s) { ModalFailures().push_back(port::WideToMultiByte(s.str(), CP_UTF8)); });
  }
  void TearDown() override {
    port::PumpMessages();
    for (const std::string& f : ModalFailures()) ADD_FAILURE() << "modal failure: " << f;
    ModalFailures().clear();
    port::SetModalFailureHandler(nullptr);
  }
};

// A top-level window that hosts the controls of a test.
class CHostWnd : public CWnd {
 public:
  BOOL CreateHost(int cx = 600, int cy = 400) {
    return CreateEx(0, AfxRegisterWndClass(0), L"Host", WS_POPUP | WS_VISIBLE, 50, 50, cx, cy, nullptr, nullptr);
  }
  ~CHostWnd() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  std::vector<NMHDR> notifications;
  std::vector<std::pair<UINT, UINT>> commands;  // (id, code)

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    notifications.push_back(*reinterpret_cast<NMHDR*>(lParam));
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};
