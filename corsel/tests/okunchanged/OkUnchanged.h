// What the tests of OK without an edit share: a responder that presses OK as a
// person does, and two saves of a project compared (their bytes, and where
// they differ, the nodes of the tree file whose values differ, by path).
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "IDPEx.h"
#include "afxwin.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace okunchanged {

namespace fs = std::filesystem;
using testsupport::Utf8;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value of each node of a tree file by its path: as text where it reads
// as one, and as the numbers its bytes may hold.
inline void DescribeNode(CInterDpData* pNode, const std::string& path, std::map<std::string, std::string>& nodes) {
  const int nLength = pNode->GetValueLength();
  const unsigned char* pData = pNode->GetValueData();
  std::ostringstream s;
  if (nLength > 0 && pData != nullptr) {
    s << "\"" << Utf8(CIDPEx::DecodeText(pData, nLength)) << "\"";
    if (nLength == 8) {
      double db = 0;
      std::memcpy(&db, pData, 8);
      char sz[40];
      std::snprintf(sz, sizeof(sz), " %.17g", db);
      s << sz;
    } else if (nLength == 4) {
      int n = 0;
      std::memcpy(&n, pData, 4);
      s << " " << n;
    }
  }
  nodes[path] = s.str();
  for (int i = 0; i < pNode->GetChildCount(); i++)
    DescribeNode(pNode->GetChildAt(i), path + "/" + Utf8(pNode->GetKeyAt(i)), nodes);
}

inline std::map<std::string, std::string> DescribeFile(const fs::path& path) {
  std::map<std::string, std::string> nodes;
  CIDPEx file;
  if (file.Open(CString(path.wstring().c_str())) != 1) return {{"", "unreadable"}};
  DescribeNode(file.GetData(), "", nodes);
  return nodes;
}

// The nodes whose values differ, the first few.
inline std::string Differences(const fs::path& before, const fs::path& after) {
  const auto a = DescribeFile(before), b = DescribeFile(after);
  std::string out;
  int n = 0;
  auto note = [&](const std::string& path, const std::string& was, const std::string& is) {
    if (n++ < 60) out += "\n    " + path + ": " + was + " -> " + is;
  };
  for (const auto& [path, value] : a) {
    auto it = b.find(path);
    if (it == b.end()) note(path, value, "(gone)");
    else if (it->second != value) note(path, value, it->second);
  }
  for (const auto& [path, value] : b)
    if (a.count(path) == 0) note(path, "(none)", value);
  if (n > 60) out += "\n    ... " + std::to_string(n - 60) + " more";
  return out.empty() ? "\n    (the same nodes, in another order)" : out;
}

// Empty when the two files are the same byte for byte; else the nodes that differ.
inline std::string CompareSaves(const fs::path& before, const fs::path& after) {
  return ReadBytes(after) == ReadBytes(before) ? std::string() : Differences(before, after);
}

// Answers every modal as a person who presses OK: a dialog's OK once (then
// Cancel, where the dialog stays open), a message box's first button (noted,
// for a message shows that OK was refused), a menu's command as the road asks.
class COkPresser : public port::CModalResponder {
 public:
  COkPresser() : m_pPrevious(port::SetModalResponder(this)) {}
  ~COkPresser() override { port::SetModalResponder(m_pPrevious); }
  COkPresser(const COkPresser&) = delete;
  COkPresser& operator=(const COkPresser&) = delete;

  port::CModalReply Answer(port::CModalRequest& r) override {
    switch (r.kind) {
      case port::ModalKind::PopupMenu: {
        const UINT n = m_nMenuCommand;
        m_nMenuCommand = 0;
        return port::CModalReply(n);
      }
      case port::ModalKind::MessageBox:
        m_messages.push_back(Utf8(r.strText));
        return port::CModalReply(r.buttons.empty() ? IDOK : r.buttons.front().first);
      case port::ModalKind::Dialog: {
        const HWND hDialog = r.pWnd != nullptr ? r.pWnd->GetSafeHwnd() : nullptr;
        // The first answer to a showing presses OK (a dialog without one is
        // closed, as a person closes it); a dialog still open after its OK
        // refused it and is cancelled.
        if (hDialog != m_hLastDialog) {
          m_hLastDialog = hDialog;
          m_dialogs.push_back(r.nIDTemplate);
          if (m_onDialog) m_onDialog(r);
          if (r.HasButton(m_nOkInstead)) return port::CModalReply(m_nOkInstead);
          return port::CModalReply(r.HasButton(IDOK) ? IDOK : IDCANCEL);
        }
        m_hLastDialog = nullptr;
        if (!r.HasButton(m_nOkInstead) || m_nOkInstead == IDOK) m_refused.push_back(r.nIDTemplate);
        return port::CModalReply(IDCANCEL);
      }
      default: return port::CModalReply::Cancel();
    }
  }

  UINT m_nMenuCommand = 0;
  // The button that stands for OK in a dialog without one; pressed, it may
  // leave the dialog open, which is then cancelled.
  int m_nOkInstead = IDOK;
  std::function<void(port::CModalRequest&)> m_onDialog;
  std::vector<std::string> m_messages;
  std::vector<UINT> m_dialogs, m_refused;

 private:
  HWND m_hLastDialog = nullptr;
  port::CModalResponder* m_pPrevious;
};

// A unit preset and a language the dialogs are pressed OK in.
struct Setting {
  const char* szName;
  int nPreset;  // 0 English, 1 metric
  const wchar_t* szLanguage;
};

inline const Setting kSettings[] = {
    {"EnglishUnits_English", 0, L"English"}, {"MetricUnits_English", 1, L"English"},
    {"EnglishUnits_German", 0, L"German"},   {"MetricUnits_German", 1, L"German"},
    {"EnglishUnits_Russian", 0, L"Russian"}, {"MetricUnits_Russian", 1, L"Russian"},
};

}  // namespace okunchanged
