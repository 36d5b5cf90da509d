// A document's folder that cannot take it, made so for a test, and the box a
// person then reads in each language of the demo database. The expected texts
// are written out here, not looked up: a message without its German or
// Russian row shows the English text and fails those languages.
//
//   for (const WriteFault& fault : kWriteFaults)
//     for (const FailureTexts& texts : kFailureTexts) {
//       g_pLanguage->SetLanguage(texts.szLanguage);
//       UnderFault(fault, folder, [&] { ...write... });
//       EXPECT_EQ(box, Utf8(FileFailureText(texts, fault, path)));
//     }
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "afx.h"
#include "testsupport/FileFaults.h"
#include "win/paths.h"

enum class WriteFaultKind { kDiskFull, kReadOnly, kGone };

struct WriteFault {
  const char* szName;
  WriteFaultKind kind;
};

inline constexpr WriteFault kWriteFaults[] = {
    {"disk full", WriteFaultKind::kDiskFull},
    {"read-only folder", WriteFaultKind::kReadOnly},
    {"folder gone", WriteFaultKind::kGone},
};

// The head line that names the file and the reason of each fault.
struct FailureTexts {
  const wchar_t* szLanguage;
  const wchar_t* szFile;  // the file's path in place of %s
  const wchar_t* szDiskFull;
  const wchar_t* szReadOnly;
  const wchar_t* szGone;
};

inline constexpr FailureTexts kFailureTexts[] = {
    {L"English", L"The file %s could not be written.", L"The disk is full.", L"The folder may not be written to.",
     L"The folder does not exist."},
    {L"German", L"Die Datei %s konnte nicht geschrieben werden.", L"Der Datenträger ist voll.",
     L"In den Ordner darf nicht geschrieben werden.", L"Der Ordner existiert nicht."},
    {L"Russian", L"Не удалось записать файл %s.", L"Диск заполнен.", L"Запись в папку запрещена.",
     L"Папка не существует."},
};

// The box of a file that could not be written under the fault, the file
// named as a person reads it.
inline CString FailureTextNaming(const FailureTexts& texts, WriteFaultKind kind, const std::wstring& shown) {
  CString szText;
  szText.Format(texts.szFile, shown.c_str());
  const wchar_t* szReason = kind == WriteFaultKind::kDiskFull   ? texts.szDiskFull
                            : kind == WriteFaultKind::kReadOnly ? texts.szReadOnly
                                                                : texts.szGone;
  return szText + L" " + szReason;
}

// The same for a file's path in the suite's (Windows) form.
inline CString FileFailureText(const FailureTexts& texts, WriteFaultKind kind, const CString& szPath) {
  return FailureTextNaming(texts, kind, port::DisplayPath(szPath.str()));
}

// The path (as a person reads it) that a box names when the box is the text
// of FileFailureText for that path; empty when it is not.
inline std::wstring NamedPath(const FailureTexts& texts, WriteFaultKind kind, const CString& szBox) {
  const CString szMark = FailureTextNaming(texts, kind, L"\x1");
  const std::wstring mark = szMark.GetString(), box = szBox.GetString();
  const size_t at = mark.find(L'\x1');
  if (at == std::wstring::npos || box.size() <= mark.size()) return std::wstring();
  const std::wstring head = mark.substr(0, at), tail = mark.substr(at + 1);
  if (box.compare(0, head.size(), head) != 0 || box.compare(box.size() - tail.size(), tail.size(), tail) != 0)
    return std::wstring();
  return box.substr(head.size(), box.size() - head.size() - tail.size());
}

// Runs the write with the folder (a native path, which exists) under the
// fault: every file write beyond a few bytes failing as on a full disk; the
// folder read-only, its owner's rights held to it; the folder removed. The
// folder is as it was afterwards, emptied when it was removed.
inline void UnderFault(WriteFaultKind kind, const std::filesystem::path& folder, const std::function<void()>& write) {
  switch (kind) {
    case WriteFaultKind::kDiskFull: {
      testsupport::FileSizeLimit limit(16);
      write();
      EXPECT_EQ(limit.Raised(), 0) << "a write beyond the limit would have ended the program";
      break;
    }
    case WriteFaultKind::kReadOnly: {
      ::chmod(folder.c_str(), 0555);
      {
        testsupport::WithoutRightsOverride rights;
        write();
      }
      ::chmod(folder.c_str(), 0755);
      break;
    }
    case WriteFaultKind::kGone:
      std::filesystem::remove_all(folder);
      write();
      std::filesystem::create_directories(folder);
      break;
  }
}
