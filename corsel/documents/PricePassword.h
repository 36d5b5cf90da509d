// The price password of the price database ("\Price.mdb", table
// "PricePassword"): how a password is stored and checked, and storing a new
// one. Digests written here are Argon2id texts (salted and slow; the text
// carries algorithm, salt and cost); digests of older databases are unsalted
// MD5 texts (32 upper-case hexadecimal digits) of the password's bytes in the
// ANSI code page of the system it was set on. Such a digest is accepted once:
// the first successful check stores the password again as an Argon2id text.
#pragma once

#include "afx.h"

// The stored form of a password: an Argon2id text. Empty when the digest
// could not be made (out of memory).
AFX_EXT_API CString MakePasswordDigest(const CString& szPassword);
// Whether a typed password matches a stored digest: an Argon2id text is
// verified; any other text is compared exactly (case included) with the MD5
// digest of the password's bytes in each ANSI code page the suite runs in (the
// one in force first), leaving out every code page that cannot hold each of
// its characters: a text that such a code page turns into "?" is never taken
// for the password whose bytes were hashed. An empty stored text means that no
// password is set, which any text matches.
AFX_EXT_API bool CheckPasswordDigest(const CString& szPassword, const CString& szStored);
// Checks a typed price password against the stored digest (as
// CheckPasswordDigest) and replaces a legacy digest after it matched: the typed
// text is stored again as an Argon2id text and szStored takes that text. 1
// when the password is accepted, 0 when it is wrong, -1 when it matched a
// legacy digest that could not be replaced (it is then not accepted).
AFX_EXT_API int CheckPricePassword(const CString& szPassword, CString& szStored);
// Stores the digest of a new password in every row of "PricePassword" of the
// price database in the program folder. 1 only when the database holds the
// new digest afterwards; 0 when the database cannot be opened, the statement
// fails or the table has no row to hold it.
AFX_EXT_API int SavePricePassword(CString szNewPassword);
