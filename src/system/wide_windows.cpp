// Conversions between the program's byte texts and Windows' UTF-16.
#include "system/wide_windows.h"

#include <windows.h>

#include "text/cp437.h"

std::wstring WideText(const std::string& text) {
  if (text.empty()) return {};
  const std::string name = Cp437ToSystemName(text);
  int length = static_cast<int>(name.size());
  int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), length, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), length, result.data(), wide);
  return result;
}

std::string NarrowText(const std::wstring& text) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int narrow = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (narrow <= 0) return {};
  std::string result(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), narrow, nullptr, nullptr);
  return SystemNameToCp437(result);
}
