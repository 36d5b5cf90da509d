// The MD5 message digest (RFC 1321).
#pragma once

#include <cstddef>

namespace filekit {

void Md5Digest(const void* pData, size_t nSize, unsigned char digest[16]);

}  // namespace filekit
