#include "PricePassword.h"

#include <sodium.h>

#include <string>

#include "Adolink.h"
#include "FileTools.h"
#include "PriceList.h"
#include "win/codepage.h"

namespace {

bool SodiumReady() {
  static const bool bReady = sodium_init() >= 0;
  return bReady;
}

std::string Utf8(const CString& sz) { return port::WideToMultiByte(std::wstring(sz.GetString()), CP_UTF8); }

bool IsArgon2Text(const CString& sz) { return sz.Left(9) == L"$argon2id" || sz.Left(8) == L"$argon2i"; }

// The ANSI code pages of the languages the suite runs in, Western first; an
// older version hashed a password's bytes in the one of the system it ran on.
const UINT kLegacyCodePages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949, 950};

// Whether the legacy digest is the MD5 digest of the password's bytes in one
// of those code pages (the one in force tried first) that holds the password
// exactly.
bool MatchesLegacyDigest(const CString& szPassword, const CString& szStored) {
  const UINT nInForce = GetACP();
  if (MD5InCodePage(szPassword, nInForce) == szStored) return true;
  for (UINT nCodePage : kLegacyCodePages)
    if (nCodePage != nInForce && MD5InCodePage(szPassword, nCodePage) == szStored) return true;
  return false;
}

}  // namespace

CString MakePasswordDigest(const CString& szPassword) {
  if (!SodiumReady()) return CString();
  const std::string password = Utf8(szPassword);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return CString();
  return CString(port::MultiByteToWide(out, CP_UTF8).c_str());
}

bool CheckPasswordDigest(const CString& szPassword, const CString& szStored) {
  if (szStored.IsEmpty()) return true;
  if (IsArgon2Text(szStored)) {
    if (!SodiumReady()) return false;
    const std::string password = Utf8(szPassword);
    const std::string stored = Utf8(szStored);
    if (stored.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
  }
  return MatchesLegacyDigest(szPassword, szStored);
}

namespace {

// Stores the digest of a password in every row of the table; see
// SavePricePassword. pszDigest receives the stored text.
int StorePricePassword(const CString& szPassword, CString* pszDigest) {
  XAdo ado;
  if (!ado.OpenDatabase(PriceDatabasePath(), adolink::GetDatabasePassword())) return 0;
  const CString szDigest = MakePasswordDigest(szPassword);
  if (szDigest.IsEmpty()) return 0;
  CString szSQL;
  szSQL.Format(L"UPDATE %s SET [Password] = '%s'", L"PricePassword", SqlText(szDigest).GetString());
  XRecord update(ado);
  if (!update.Execute(szSQL)) return 0;
  // An UPDATE over an empty table succeeds without storing anything.
  XRecord check(ado);
  CString szStored;
  if (!check.QueryData(L"select [Password] from PricePassword") || check.GetRecordCount() == 0) return 0;
  check.MoveFirst();
  if (!check.GetFieldValue(L"Password", szStored) || szStored != szDigest) return 0;
  if (pszDigest != nullptr) *pszDigest = szDigest;
  return 1;
}

}  // namespace

int CheckPricePassword(const CString& szPassword, CString& szStored) {
  if (!CheckPasswordDigest(szPassword, szStored)) return 0;
  if (szStored.IsEmpty() || IsArgon2Text(szStored)) return 1;
  // The legacy digest is unsalted and tells nothing of its code page: it must
  // not stay.
  return StorePricePassword(szPassword, &szStored) ? 1 : -1;
}

int SavePricePassword(CString szNewPassword) { return StorePricePassword(szNewPassword, nullptr); }
