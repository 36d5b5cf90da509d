// Every text the suite translates has its German and its Russian row: the
// keys the code passes to the translation functions, read from the sources
// (literal keys of TranslateString and of the helpers that pass their key on
// to it, the dialogs' text tables and captions, Polyglot's Translate and
// TTranslate), and the keys of the data that the pages and dialogs translate
// (the controller catalogue's texts, the catalogue's series and contents, the
// named fan speeds, the option dialog's labels). A key without a German or Russian row fails, named with
// the file it comes from. So does every message box a person reads that is not
// translated whole: a text or caption written as a literal, and a box shown
// past the translated message boxes (its buttons would stay English).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Adolink.h"
#include "TextFit.h"
#include "win/codepage.h"

namespace {

namespace fs = std::filesystem;

// The root of the sources (the build names it).
fs::path SourceRoot() { return fs::path(SUITE_SOURCE_FOLDER); }

// Keys the translation leaves English on purpose, with the reason.
const std::map<std::wstring, const char*>& EnglishOnPurpose() {
  static const std::map<std::wstring, const char*> kKeys = {
      {L"Database link error!", "shown before the translation table can be read"},
      {L"Initialize resource file(Pictora.dll) failed!", "shown by the host's start before the translation table exists"},
  };
  return kKeys;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The C string literal(s) at p (L"..." or _T("..."), adjacent literals joined),
// as UTF-8 with the escapes of the suite's keys resolved; p moves past them.
// False when no literal stands there.
bool ReadLiterals(const std::string& text, size_t& p, std::string& value) {
  bool bAny = false;
  for (;;) {
    size_t q = p;
    while (q < text.size() && std::isspace(static_cast<unsigned char>(text[q]))) q++;
    bool bWrapped = false;
    if (text.compare(q, 4, "_T(\"") == 0) {
      q += 3;
      bWrapped = true;
    } else if (text.compare(q, 2, "L\"") == 0) {
      q += 1;
    } else {
      return bAny;
    }
    q++;  // the opening quote
    for (; q < text.size() && text[q] != '"'; q++) {
      if (text[q] != '\\') {
        value += text[q];
        continue;
      }
      const char e = text[++q];
      if (e == 'x') {
        size_t nDigits = 0;
        while (nDigits < 8 && std::isxdigit(static_cast<unsigned char>(text[q + 1 + nDigits]))) nDigits++;
        const std::wstring w(1, static_cast<wchar_t>(std::stoul(text.substr(q + 1, nDigits), nullptr, 16)));
        value += port::WideToMultiByte(w, CP_UTF8);
        q += nDigits;
      } else if (e == 'n') {
        value += '\n';
      } else if (e == 't') {
        value += '\t';
      } else if (e == 'u' || e == 'U') {
        const int nDigits = e == 'u' ? 4 : 8;
        const std::wstring w(1, static_cast<wchar_t>(std::stoul(text.substr(q + 1, nDigits), nullptr, 16)));
        value += port::WideToMultiByte(w, CP_UTF8);
        q += nDigits;
      } else {
        value += e;
      }
    }
    q++;  // the closing quote
    if (bWrapped) {
      while (q < text.size() && std::isspace(static_cast<unsigned char>(text[q]))) q++;
      if (q < text.size() && text[q] == ')') q++;
    }
    p = q;
    bAny = true;
  }
}

// The key as the translation looks it up: one _T( ) wrapper and one pair of
// surrounding double quotes removed.
std::string Stripped(std::string key) {
  if (key.rfind("_T(", 0) == 0 && !key.empty() && key.back() == ')') key = key.substr(3, key.size() - 4);
  if (key.size() >= 2 && key.front() == '"' && key.back() == '"') key = key.substr(1, key.size() - 2);
  if (key == "\"") key.clear();
  return key;
}

struct CKeyUse {
  std::string key;
  std::string where;  // the file it comes from
};

// The sources read: the design library, the libraries that translate, the host
// and the drafting program.
std::vector<fs::path> SourceFiles() {
  std::vector<fs::path> files;
  for (const char* szFolder : {"corsel", "widgetry", "toolbelt", "polyglot", "host", "drawmill"}) {
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / szFolder)) {
      const std::string path = entry.path().generic_string();
      if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos ||
          path.find("/bench/") != std::string::npos || path.find("/fuzz/") != std::string::npos)
        continue;
      const std::string ext = entry.path().extension().string();
      if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
    }
  }
  return files;
}

// The design library's translations: its table's lookups, and the texts of its
// start, read from the table before it is open.
const char* const kDesignTranslations[] = {"TranslateString", "_GETString", "StartupText"};

// The names of the functions whose first parameter is a text that they hand
// to a translation function (`CString Tr(const wchar_t* pszKey) { return
// TranslateString(pszKey); }`), by the translation they reach: the design
// library's or Polyglot's.
void FindHelpers(const std::vector<std::pair<fs::path, std::string>>& sources, std::set<std::string>& design,
                 std::set<std::string>& polyglot) {
  for (const auto& [path, text] : sources) {
    for (const char* szType : {"(const wchar_t* ", "(const wchar_t *", "(LPCTSTR ", "(LPCWSTR ", "(const CString& ",
                               "(CString "}) {
      for (size_t p = text.find(szType); p != std::string::npos; p = text.find(szType, p + 1)) {
        size_t nName = p;
        while (nName > 0 && IsIdentifierChar(text[nName - 1])) nName--;
        if (nName == p) continue;
        const std::string name = text.substr(nName, p - nName);
        size_t q = p + std::string(szType).size();
        while (q < text.size() && (text[q] == ' ' || text[q] == '*')) q++;
        const size_t nParameter = q;
        while (q < text.size() && IsIdentifierChar(text[q])) q++;
        const std::string parameter = text.substr(nParameter, q - nParameter);
        const size_t nClose = text.find(')', q);
        if (parameter.empty() || nClose == std::string::npos) continue;
        size_t nBody = text.find_first_not_of(" \n", nClose + 1);
        while (nBody != std::string::npos && text.compare(nBody, 5, "const") == 0)
          nBody = text.find_first_not_of(" \n", nBody + 5);
        if (nBody == std::string::npos || text[nBody] != '{') continue;
        const std::string body = text.substr(nBody, text.find("}\n", nBody) - nBody);
        auto hands = [&](const char* szFunction) {
          for (size_t f = body.find(szFunction); f != std::string::npos; f = body.find(szFunction, f + 1)) {
            const size_t a = body.find_first_not_of(" (", f + std::string(szFunction).size());
            if (a != std::string::npos && body.compare(a, parameter.size(), parameter) == 0 &&
                !IsIdentifierChar(body[a + parameter.size()]))
              return true;
          }
          return false;
        };
        bool bDesign = hands("TranslateDialog(this, ");
        for (const char* szKnown : kDesignTranslations)
          bDesign = bDesign || hands((std::string(szKnown) + "(").c_str());
        if (bDesign)
          design.insert(name);
        else if ((hands("Translate(") || hands("TTranslate(")) && path.generic_string().find("/polyglot/") == std::string::npos)
          polyglot.insert(name);
      }
    }
  }
}

// The literal keys passed to the named functions in a source text.
void FindCalls(const std::string& text, const std::string& where, const std::set<std::string>& names,
               std::vector<CKeyUse>& uses) {
  for (const std::string& name : names) {
    for (size_t p = text.find(name + "("); p != std::string::npos; p = text.find(name + "(", p + 1)) {
      if (p > 0 && (IsIdentifierChar(text[p - 1]) || text[p - 1] == '~')) continue;  // a longer name
      size_t q = p + name.size() + 1;
      std::string key;
      if (ReadLiterals(text, q, key)) uses.push_back({Stripped(key), where});
    }
  }
}

// The keys of the dialogs' text tables ({IDC_..., L"key"}) and captions
// (TranslateDialog(this, L"caption", ...)) of a source that translates dialogs.
void FindDialogTexts(const std::string& text, const std::string& where, std::vector<CKeyUse>& uses) {
  if (text.find("TranslateDialog") == std::string::npos && text.find("DialogText") == std::string::npos) return;
  for (size_t p = text.find('{'); p != std::string::npos; p = text.find('{', p + 1)) {
    size_t q = text.find_first_not_of(" \n", p + 1);
    if (q == std::string::npos || text.compare(q, 2, "ID") != 0) continue;
    while (q < text.size() && IsIdentifierChar(text[q])) q++;
    q = text.find_first_not_of(" \n", q);
    if (q == std::string::npos || text[q] != ',') continue;
    q++;
    std::string key;
    if (ReadLiterals(text, q, key)) uses.push_back({Stripped(key), where});
  }
  for (size_t p = text.find("TranslateDialog("); p != std::string::npos; p = text.find("TranslateDialog(", p + 1)) {
    size_t q = text.find(',', p);
    if (q == std::string::npos) continue;
    q++;
    std::string key;
    if (ReadLiterals(text, q, key)) uses.push_back({Stripped(key), where});
  }
}

// The length of the character literal at i (such as '"' or '\\n'), or 0.
size_t CharLiteralLength(const std::string& text, size_t i) {
  if (text[i] != '\'' || i + 2 >= text.size()) return 0;
  if (text[i + 1] == '\\') {
    const size_t nClose = text.find('\'', i + 3);
    return nClose == std::string::npos || nClose - i > 12 ? 0 : nClose - i + 1;
  }
  return text[i + 2] == '\'' ? 3 : 0;
}

// The source text without its comments, so that a box named in a comment is
// not taken for a call (string literals are kept as they stand).
std::string WithoutComments(const std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    if (const size_t nChar = CharLiteralLength(text, i); nChar > 0) {
      kept.append(text, i, nChar);
      i += nChar - 1;
    } else if (text[i] == '"') {
      size_t q = i + 1;
      while (q < text.size() && text[q] != '"') q += text[q] == '\\' ? 2 : 1;
      kept.append(text, i, q + 1 - i);
      i = q;
    } else if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
      kept += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      i++;
    } else {
      kept += text[i];
    }
  }
  return kept;
}

// The arguments of the call whose opening parenthesis is at p, each as written.
std::vector<std::string> Arguments(const std::string& text, size_t p) {
  std::vector<std::string> args;
  std::string current;
  int nDepth = 0;
  for (size_t q = p + 1; q < text.size(); q++) {
    const char c = text[q];
    if (const size_t nChar = CharLiteralLength(text, q); nChar > 0) {
      current.append(text, q, nChar);
      q += nChar - 1;
      continue;
    }
    if (c == '"') {
      size_t e = q + 1;
      while (e < text.size() && text[e] != '"') e += text[e] == '\\' ? 2 : 1;
      current.append(text, q, e + 1 - q);
      q = e;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') nDepth++;
    if ((c == ')' || c == '}' || c == ']') && nDepth-- == 0) {
      args.push_back(current);
      return args;
    }
    if (c == ',' && nDepth == 0) {
      args.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  return {};
}

// The literal an argument is, when it is nothing else (L"..." or _T("...")).
bool IsLiteral(const std::string& arg, std::string& value) {
  size_t q = 0;
  if (!ReadLiterals(arg, q, value)) return false;
  return arg.find_first_not_of(" \n", q) == std::string::npos;
}

// What a source shows a person in message boxes that is not translated: a
// text or caption written as a literal (the one the box shows as it
// stands), and a box shown past the translated ones (by the platform's
// MessageBox, MFC's AfxMessageBox), whose buttons stay English. The
// translated message boxes' own bodies are the one place that may show a
// box directly.
void FindUntranslatedBoxes(const std::string& source, const std::string& where, std::vector<CKeyUse>& found) {
  const std::string text = WithoutComments(source);
  if (where == "corsel/foundation/DesignMessageBoxes.cpp" || where == "polyglot/src/MessageBoxes.cpp") return;
  // Polyglot's one box of its own start: the translation database itself is
  // missing, so nothing could translate it.
  const bool bNoDatabaseYet = where == "polyglot/src/Translate.cpp";
  // The boxes that show a text and a caption, by the places of the two
  // among their arguments (counted from 0; -1: none), for each number of
  // arguments a form takes.
  const struct {
    const char* szName;
    size_t nArgs;
    int nText, nCaption;
  } kBoxes[] = {
      {"_TRS_MessageBox", 4, 1, 2}, {"_TRS_MessageBox", 3, 0, 1}, {"_TRS_AfxMessageBox", 2, 0, -1},
      {"_3MessageBox", 1, 0, -1},   {"MessageQuery", 3, 2, 1},    {"_MessageBox", 4, 2, 1},
      {"MessageBoxNotice", 2, 0, 1},       {"StartupMessageBox", 4, 1, 2}, {"MessageBoxTranslatedBy", 5, 2, 3},
  };
  const bool bPolyglotBoxes = where.rfind("corsel/", 0) != 0;  // Polyglot's _TRS_AfxMessageBox takes a caption
  for (const char* szPlain : {"MessageBox", "MessageBoxW", "AfxMessageBox"}) {
    const std::string call = std::string(szPlain) + "(";
    for (size_t p = text.find(call); p != std::string::npos; p = text.find(call, p + 1)) {
      if (p > 0 && IsIdentifierChar(text[p - 1])) continue;
      if (!bNoDatabaseYet) found.push_back({std::string("a box with English buttons: ") + szPlain, where});
    }
  }
  for (const auto& box : kBoxes) {
    const std::string call = std::string(box.szName) + "(";
    for (size_t p = text.find(call); p != std::string::npos; p = text.find(call, p + 1)) {
      if (p > 0 && (IsIdentifierChar(text[p - 1]) || text[p - 1] == ':')) continue;
      const std::vector<std::string> args = Arguments(text, p + call.size() - 1);
      if (args.size() != box.nArgs) continue;
      int nCaption = box.nCaption;
      if (bPolyglotBoxes && std::string(box.szName) == "_TRS_AfxMessageBox") nCaption = 1;
      for (int nArg : {box.nText, nCaption}) {
        std::string literal;
        if (nArg >= 0 && IsLiteral(args[static_cast<size_t>(nArg)], literal) && !literal.empty())
          found.push_back({literal, where});
      }
    }
  }
}

// The rows of a translation table: the key and its German and Russian texts.
struct CRows {
  std::map<std::string, std::pair<std::string, std::string>> exact;
  std::map<std::string, std::pair<std::string, std::string>> lower;  // letter case ignored, non-empty texts
  // Whether the key has a German and a Russian text, as the lookup finds them
  // (a row with an empty text borrows from a row differing in letter case).
  bool Translated(const std::string& key) const {
    auto it = exact.find(key);
    if (it == exact.end()) return false;
    std::string szLower = textfit::Utf8(CString(port::MultiByteToWide(key, CP_UTF8).c_str()).MakeLower());
    auto low = lower.find(szLower);
    const bool bGerman = !it->second.first.empty() || (low != lower.end() && !low->second.first.empty());
    const bool bRussian = !it->second.second.empty() || (low != lower.end() && !low->second.second.empty());
    return bGerman && bRussian;
  }
};

CRows ReadRows(const CString& szDatabase, const wchar_t* pszQuery) {
  CRows rows;
  CAdoConnection connection;
  EXPECT_TRUE(connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + szDatabase)) << textfit::Utf8(szDatabase);
  CAdoRecordSet rs(&connection);
  EXPECT_TRUE(rs.Open(pszQuery)) << textfit::Utf8(pszQuery);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    CString szKey, szGerman, szRussian;
    rs.GetValueString(szKey, 0L);
    rs.GetValueString(szGerman, 1L);
    rs.GetValueString(szRussian, 2L);
    const std::string key = textfit::Utf8(szKey);
    rows.exact[key] = {textfit::Utf8(szGerman), textfit::Utf8(szRussian)};
    std::string& german = rows.lower[textfit::Utf8(szKey.MakeLower())].first;
    std::string& russian = rows.lower[textfit::Utf8(szKey.MakeLower())].second;
    if (german.empty()) german = textfit::Utf8(szGerman);
    if (russian.empty()) russian = textfit::Utf8(szRussian);
  }
  return rows;
}

// The texts of a data column the pages translate, each split at the separator.
void AddDataKeys(const CString& szDatabase, const wchar_t* pszQuery, const char* pszWhere, const wchar_t* pszSplit,
                 std::vector<CKeyUse>& uses) {
  CAdoConnection connection;
  ASSERT_TRUE(connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + szDatabase));
  CAdoRecordSet rs(&connection);
  ASSERT_TRUE(rs.Open(pszQuery)) << textfit::Utf8(pszQuery);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    for (long c = 0; c < rs.GetFieldsCount(); c++) {
      CString szValue;
      rs.GetValueString(szValue, c);
      int nStart = 0;
      for (CString szPiece = szValue.Tokenize(pszSplit, nStart); nStart >= 0; szPiece = szValue.Tokenize(pszSplit, nStart))
        if (!szPiece.IsEmpty()) uses.push_back({textfit::Utf8(szPiece), pszWhere});
    }
  }
}

TEST(TranslationKeys, EveryKeyHasItsGermanAndRussianRow) {
  ASSERT_TRUE(fs::exists(SourceRoot() / "corsel")) << SourceRoot();
  std::vector<std::pair<fs::path, std::string>> sources;
  for (const fs::path& path : SourceFiles()) sources.emplace_back(path, ReadText(path));
  ASSERT_GT(sources.size(), 100u);
  std::set<std::string> design(std::begin(kDesignTranslations), std::end(kDesignTranslations));
  std::set<std::string> polyglot = {"Translate", "TTranslate", "NewTranslate"};
  FindHelpers(sources, design, polyglot);
  std::vector<CKeyUse> designKeys, polyglotKeys, boxes;
  for (const auto& [path, text] : sources) {
    const std::string where = fs::relative(path, SourceRoot()).generic_string();
    const bool bPolyglot = where.rfind("polyglot/", 0) == 0 || where.rfind("widgetry/", 0) == 0 ||
                           where.rfind("toolbelt/", 0) == 0 || where.rfind("drawmill/", 0) == 0;
    FindCalls(text, where, bPolyglot ? polyglot : design, bPolyglot ? polyglotKeys : designKeys);
    FindDialogTexts(text, where, bPolyglot ? polyglotKeys : designKeys);
    FindUntranslatedBoxes(text, where, boxes);
  }
  const CString szProduct = L"Database\\ProductV1.0.mdb";
  AddDataKeys(szProduct, L"select ControlName, Notice, [Desc], desc_2 from _ControlSystem", "the controller catalogue",
              L"\n", designKeys);
  AddDataKeys(szProduct, L"select distinct _Series from _INDEX", "the catalogue's series", L"\n", designKeys);
  // Texts of the catalogue that windows show in the language: the series'
  // contents (the outdoor dialog's title) and the named fan speeds.
  AddDataKeys(szProduct, L"select distinct _Contents from _INDEX", "the catalogue's contents", L"\n", designKeys);
  AddDataKeys(szProduct, L"select speed from _fanSpeedRule", "the fan speed rules", L"+", designKeys);
  AddDataKeys(L"Parameter.db3", L"select LABEL, DESCRIPTION from COptionDlg", "the option dialog", L"\n", polyglotKeys);
  AddDataKeys(L"Parameter.db3", L"select OPTIONS from COptionDlg", "the option dialog's choices", L";", polyglotKeys);

  const CRows designRows = ReadRows(szProduct, L"select [INDEX], German, Russian from _TRANSLATE");
  const CRows polyglotRows = ReadRows(L"Language.db3", L"select [INDEX], GERMAN, RUSSIAN from Language");
  std::set<std::string> missing;
  for (const auto& [uses, rows] : {std::pair<const std::vector<CKeyUse>*, const CRows*>{&designKeys, &designRows},
                                   {&polyglotKeys, &polyglotRows}}) {
    for (const CKeyUse& use : *uses) {
      if (use.key.empty() || EnglishOnPurpose().count(port::MultiByteToWide(use.key, CP_UTF8)) != 0) continue;
      if (!rows->Translated(use.key)) missing.insert("\n  \"" + use.key + "\" (" + use.where + ")");
    }
  }
  std::string text;
  for (const std::string& line : missing) text += line;
  EXPECT_TRUE(missing.empty()) << missing.size() << " keys without a German or Russian row:" << text;
  std::string shown;
  for (const CKeyUse& box : boxes)
    if (EnglishOnPurpose().count(port::MultiByteToWide(box.key, CP_UTF8)) == 0)
      shown += "\n  \"" + box.key + "\" (" + box.where + ")";
  EXPECT_TRUE(shown.empty()) << "message boxes that show a text untranslated:" << shown;
  // The scan finds the keys it is meant to find.
  EXPECT_GT(designKeys.size(), 1000u);
  EXPECT_TRUE(std::any_of(designKeys.begin(), designKeys.end(), [](const CKeyUse& u) { return u.key == "File open failed"; }));
  EXPECT_TRUE(std::any_of(polyglotKeys.begin(), polyglotKeys.end(), [](const CKeyUse& u) { return u.key == "Ready"; }));
}

}  // namespace
