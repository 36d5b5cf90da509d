/*
 * Runs JsonkitConfig on real files in a temporary folder and checks both the values it hands back
 * and what it leaves on disk. A test prepares config.json or leaves it out, builds the object on
 * that path, and passes getValue variables that hold the default on entry and the result on
 * return. Defaults and set values gather in the document in memory, and the tests call save()
 * before they look at the file. They then read it through ParseFile, as raw text, or with a second
 * JsonkitConfig. IsFileKept() tells whether save() leaves the file it found as it is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "JsonkitConfig.h"
#include "testsupport/TempFolder.h"

namespace {

using testsupport::TempProgramFolder;

// Goes through the Jsonkit parser instead of JsonkitConfig, so a check on the result sees what was
// really written and not the document still in memory. The failure check is EXPECT_TRUE because
// ASSERT_TRUE returns without a value and does not compile in a function that returns one; after a
// failed parse the test therefore goes on with whatever value holds.
Json::Value ParseFile(const TempProgramFolder& folder, const std::string& name) {
  Json::Value value;
  EXPECT_TRUE(Jsonkit::getJsonValueFromFile(port::WideToMultiByte(folder.Win(name).GetString()), value));
  return value;
}

TEST(JsonkitConfig, MissingFileGetsEveryAskedKeyWithItsDefault) {
  TempProgramFolder folder;
  JsonkitConfig config(folder.Win("config.json"));
  EXPECT_FALSE(config.IsFileKept());

  bool bSwitch = true;
  int nCount = 7;
  double dbFactor = 1.25;
  CString strFormat = _T("pdf");
  // Each call has two effects when the key is absent: the variable stays as it was, and its value
  // is added to the document under the section and key. The save() below relies on the second
  // effect, since nothing here calls setValue.
  config.getValue("config", "is_enable_switch", bSwitch);
  config.getValue("config", "count", nCount);
  config.getValue("other", "factor", dbFactor);
  config.getValue("config", "helpFileFormat", strFormat);
  // The caller's variables keep their defaults.
  EXPECT_TRUE(bSwitch);
  EXPECT_EQ(7, nCount);
  EXPECT_DOUBLE_EQ(1.25, dbFactor);
  EXPECT_EQ(CString(_T("pdf")), strFormat);

  config.save();
  const Json::Value saved = ParseFile(folder, "config.json");
  // The type is checked apart from the value because asBool() also converts numbers, so a switch
  // stored as 1 would pass the next line alone.
  EXPECT_TRUE(saved["config"]["is_enable_switch"].isBool());
  EXPECT_TRUE(saved["config"]["is_enable_switch"].asBool());
  EXPECT_EQ(7, saved["config"]["count"].asInt());
  EXPECT_DOUBLE_EQ(1.25, saved["other"]["factor"].asDouble());
  EXPECT_EQ("pdf", saved["config"]["helpFileFormat"].asString());
}

TEST(JsonkitConfig, StoredValuesWinOverTheCallersDefaults) {
  TempProgramFolder folder;
  folder.Write("config.json",
               R"({"config": {"is_enable_a": false, "n": 3, "x": 0.5, "s": "", "t": "word"}, "empty": {}})");
  JsonkitConfig config(folder.Win("config.json"));
  // The starting values differ from the stored ones, so a lookup that left its variable untouched
  // would fail its check below.
  bool bA = true;
  int n = 0;
  double x = 9.0;
  CString s = _T("default"), t = _T("default");
  config.getValue("config", "is_enable_a", bA);
  config.getValue("config", "n", n);
  config.getValue("config", "x", x);
  config.getValue("config", "s", s);
  config.getValue("config", "t", t);
  EXPECT_FALSE(bA);
  EXPECT_EQ(3, n);
  EXPECT_DOUBLE_EQ(0.5, x);
  EXPECT_TRUE(s.IsEmpty());  // an empty text counts as present
  EXPECT_EQ(CString(_T("word")), t);

  // A section present as an empty object behaves as an absent one.
  bool bB = true;
  config.getValue("empty", "b", bB);
  EXPECT_TRUE(bB);
  // The lookup of "b" has put its default into the section that was empty, as it does for a
  // section that is absent.
  EXPECT_TRUE(config.getJsonValue("empty")["b"].asBool());
}

TEST(JsonkitConfig, SetSaveAndReadBackRoundTrip) {
  TempProgramFolder folder;
  {
    // The block ends the writing object before the file is opened again, so the values checked
    // below can only have come through the file.
    JsonkitConfig config(folder.Win("config.json"));
    config.setValue("config", "is_enable_b", true);
    config.setValue("config", "n", 42);
    config.setValue("units", "x", -2.5);
    config.setValue("config", "text", CString(L"Kälte \u00d8 \u51b7\u5a92"));
    config.save();
  }
  JsonkitConfig copy(folder.Win("config.json"));
  JsonkitConfig config(copy);  // copies carry document and path
  bool b = false;
  int n = 0;
  double x = 0;
  CString text;
  config.getValue("config", "is_enable_b", b);
  config.getValue("config", "n", n);
  config.getValue("units", "x", x);
  config.getValue("config", "text", text);
  EXPECT_TRUE(b);
  EXPECT_EQ(42, n);
  EXPECT_DOUBLE_EQ(-2.5, x);
  // The umlaut, the Latin letter and the two Chinese characters do not fit together in one Western
  // or Chinese ANSI code page, so a detour through such a page would lose some of them.
  EXPECT_EQ(CString(L"Kälte \u00d8 \u51b7\u5a92"), text);
  // Texts are stored as UTF-8, whatever the ANSI code page.
  EXPECT_NE(std::string::npos, folder.Read("config.json").find("K\xc3\xa4lte \xc3\x98 \xe5\x86\xb7\xe5\xaa\x92"));
}

TEST(JsonkitConfig, NumbersThatAreNotFiniteKeepTheStoredValue) {
  TempProgramFolder folder;
  {
    JsonkitConfig config(folder.Win("config.json"));
    // The finite value comes first so that there is something to keep: after the infinity is set,
    // 1.5 must still be the stored ratio. The key "nan" has no earlier value to fall back on, so
    // reading it later has to give the caller's default.
    config.setValue("units", "ratio", 1.5);
    config.setValue("units", "ratio", std::numeric_limits<double>::infinity());
    config.setValue("units", "nan", std::nan(""));
    double dbMissing = -std::numeric_limits<double>::infinity();
    config.getValue("units", "missing", dbMissing);  // a default that JSON cannot hold
    config.save();
  }
  JsonkitConfig config(folder.Win("config.json"));
  EXPECT_FALSE(config.IsFileKept());  // the file reads: later saves still write it
  // Three different starting values show which variables were overwritten: 0 must become 1.5,
  // while 7 and 8 must stay.
  double dbRatio = 0, dbNan = 7, dbMissing = 8;
  config.getValue("units", "ratio", dbRatio);
  config.getValue("units", "nan", dbNan);
  config.getValue("units", "missing", dbMissing);
  EXPECT_DOUBLE_EQ(1.5, dbRatio);
  EXPECT_DOUBLE_EQ(7, dbNan);
  EXPECT_DOUBLE_EQ(8, dbMissing);  // stored as null, read as the caller's default
}

TEST(JsonkitConfig, FolderNamesOutsideTheAnsiCodePageWork) {
  TempProgramFolder folder;
  // The small "keep" file is there for its folder, which has to exist before config.save() writes
  // into it. The name is spelled as UTF-8 bytes, so it does not depend on the encoding of this
  // source file.
  folder.Write("\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82 \xe9\xa1\xb9\xe7\x9b\xae/keep", "");  // "Проект 项目"
  const CString strPath = folder.Win("\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82 \xe9\xa1\xb9\xe7\x9b\xae/config.json");
  {
    JsonkitConfig config(strPath);
    config.setValue("config", "n", 5);
    config.save();
  }
  // The search text includes the blanks that the JSON writer puts around the colon, so a change of
  // the output style fails here even if the value is right.
  EXPECT_NE(std::string::npos, folder.Read("\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82 \xe9\xa1\xb9\xe7\x9b\xae/config.json").find("\"n\" : 5"));
  JsonkitConfig config(strPath);
  int n = 0;
  config.getValue("config", "n", n);
  EXPECT_EQ(5, n);
}

TEST(JsonkitConfig, AnsiTextOfAnOlderFileStillReads) {
  TempProgramFolder folder;
  // The single byte E4 is the umlaut in Windows-1252. In UTF-8 it would open a sequence of three
  // bytes, and the "l" after it cannot continue one, so the text is not valid UTF-8 and has to be
  // read as ANSI. The "l" also ends the hex escape, as it is no hex digit.
  folder.Write("config.json", "{\"config\": {\"name\": \"K\xe4lte\"}}");  // Windows-1252
  JsonkitConfig config(folder.Win("config.json"));
  CString name;
  config.getValue("config", "name", name);
  EXPECT_EQ(CString(L"Kälte"), name);
}

TEST(JsonkitConfig, BrokenFileSurvivesAndDefaultsLiveInMemory) {
  // The first text does not parse at all, while the other two are valid JSON whose root has no
  // members to look up. All three must be treated alike.
  const char* broken[] = {
      "{\"config\": {\"is_enable_a\": false,,}",  // a typing error
      "[1, 2, 3]",                                // not an object
      "\"text\"",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    TempProgramFolder folder;
    folder.Write("config.json", text);
    JsonkitConfig config(folder.Win("config.json"));
    EXPECT_TRUE(config.IsFileKept());
    bool bA = true;
    config.getValue("config", "is_enable_a", bA);
    EXPECT_TRUE(bA);
    // Starts as the opposite of the first default, so true can only come from the value that the
    // first lookup left in the document.
    bool bAgain = false;
    config.getValue("config", "is_enable_a", bAgain);
    EXPECT_TRUE(bAgain);  // the default now lives in memory
    config.save();
    // Compares the whole content, so even a save that only changed the layout would fail.
    EXPECT_EQ(text, folder.Read("config.json"));
  }
}

TEST(JsonkitConfig, EmptyFileIsReplacedByDefaults) {
  TempProgramFolder folder;
  folder.Write("config.json", "");
  JsonkitConfig config(folder.Win("config.json"));
  // A file that is not kept is one that save() may write, which the check at the end of this test
  // depends on.
  EXPECT_FALSE(config.IsFileKept());
  int n = 5;
  config.getValue("config", "n", n);
  config.save();
  EXPECT_EQ(5, ParseFile(folder, "config.json")["config"]["n"].asInt());
}

TEST(JsonkitConfig, ValuesOfAnotherTypeDoNotCrashOrGetLost) {
  TempProgramFolder folder;
  // The first four members cannot be read as the type asked for below: a word as bool and as int,
  // an array as double, an object as text. The fifth, 2.0, converts to int without loss and is
  // therefore accepted.
  folder.Write("config.json", R"({"config": {"b": "yes", "n": "many", "x": [1], "s": {"a": 1}, "i": 2.0},
                                  "plain": 5})");
  JsonkitConfig config(folder.Win("config.json"));
  bool b = true;
  int n = 4;
  double x = 1.5;
  CString s = _T("keep");
  int i = 0;
  config.getValue("config", "b", b);
  config.getValue("config", "n", n);
  config.getValue("config", "x", x);
  config.getValue("config", "s", s);
  config.getValue("config", "i", i);
  EXPECT_TRUE(b);
  EXPECT_EQ(4, n);
  EXPECT_DOUBLE_EQ(1.5, x);
  EXPECT_EQ(CString(_T("keep")), s);
  EXPECT_EQ(2, i);  // a whole double reads as an int
  // A section that is not an object keeps its value and gives the default.
  int nPlain = 8;
  config.getValue("plain", "k", nPlain);
  EXPECT_EQ(8, nPlain);
  // Unlike for an absent section, the lookup must not add its default here: turning "plain" into
  // an object to hold "k" would destroy the 5.
  EXPECT_EQ(5, config.getJsonValue("plain").asInt());
  EXPECT_EQ("yes", config.getJsonValue("config")["b"].asString());
}

TEST(JsonkitConfig, GetJsonValueOfWholeDocumentAndOfAnAbsentSection) {
  TempProgramFolder folder;
  folder.Write("config.json", R"({"config": {"a": true}})");
  JsonkitConfig config(folder.Win("config.json"));
  EXPECT_TRUE(config.getJsonValue("")["config"]["a"].asBool());
  // Asking for an absent section is not a pure read. It adds a null member of that name to the
  // document, and the save() below writes it to the file.
  EXPECT_TRUE(config.getJsonValue("absent").isNull());
  config.save();
  const Json::Value saved = ParseFile(folder, "config.json");
  // isMember is needed because operator[] gives null for a missing member too, so isNull() alone
  // could not tell the two cases apart.
  EXPECT_TRUE(saved.isMember("absent"));
  EXPECT_TRUE(saved["absent"].isNull());
}

}  // namespace
