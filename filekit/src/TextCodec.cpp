#include "TextCodec.h"

namespace filekit {

std::string ToUtf8(const std::wstring& text) { return port::WideToMultiByte(text, CP_UTF8); }

std::string ToAnsi(const std::wstring& text) { return port::WideToMultiByte(text, CP_THREAD_ACP); }

std::wstring FromAnsi(const std::string& bytes) { return port::MultiByteToWide(bytes, CP_THREAD_ACP); }

}  // namespace filekit
