// The path the program was started by, on Windows: argument 0 counts only
// when it leads to the very file running, whatever the starter put there.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "support/file_fixtures.h"
#include "system/process.h"
#include "system/wide_windows.h"

namespace {

constexpr wchar_t Answer[] = L"GLIX_PROGRAM_PATH_TO";

// Run by the test below as a program of its own: it writes down the path
// it finds and ends.
TEST(ProgramPath, Child) {
  const char* to = std::getenv("GLIX_PROGRAM_PATH_TO");
  if (!to) GTEST_SKIP() << "started by ProgramPath.FromArgumentZero alone";
  WriteBytes(to, ProgramPath());
}

std::wstring imagePath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// The path that this test program, started from image with argument 0
// start, finds for itself.
std::string startedAs(const std::wstring& image, const std::wstring& start, const std::string& answer) {
  std::wstring line = L"\"" + start + L"\" --gtest_filter=ProgramPath.Child";
  SetEnvironmentVariableW(Answer, WideText(answer).c_str());
  // Its report goes nowhere.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = nowhere;
  PROCESS_INFORMATION child{};
  const bool started =
      CreateProcessW(image.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableW(Answer, nullptr);
  CloseHandle(nowhere);
  if (!started) return "<not started>";
  WaitForSingleObject(child.hProcess, 60000);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return ReadBytes(answer);
}

TEST(ProgramPath, FromArgumentZero) {
  TempDir dir;
  std::wstring root = WideText(dir.path);
  for (wchar_t& ch : root)
    if (ch == L'/') ch = L'\\';
  // A copy of this program that the test can delete again, linked into a
  // directory of its own, and another program of the same name elsewhere.
  const std::wstring self = imagePath();
  const std::wstring name = self.substr(self.find_last_of(L"\\/") + 1);
  const std::wstring stem = name.substr(0, name.rfind(L'.'));
  const std::wstring image = root + name, linked = root + L"QG\\" + name;
  ASSERT_TRUE(CopyFileW(self.c_str(), image.c_str(), TRUE));
  ASSERT_TRUE(CreateDirectoryW((root + L"QG").c_str(), nullptr));
  ASSERT_TRUE(CreateHardLinkW(linked.c_str(), image.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((root + L"OTHER").c_str(), nullptr));
  WriteBytes(NarrowText(root + L"OTHER\\" + name), "MZ");
  struct Case {
    const char* what;
    std::wstring image, start;
    std::wstring path;
  } cases[] = {
      {"its own path", image, image, image},
      {"the link's path", linked, linked, linked},
      {"the link's path, started from the file itself", image, linked, linked},
      {"without .exe", linked, root + L"QG\\" + stem, linked},
      {"another program's path", image, root + L"OTHER\\" + name, image},
      {"a directory with no such file", image, root + L"NONE\\" + name, image},
      {"a name alone", image, name, image},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startedAs(c.image, c.start, NarrowText(root + L"answer")), NarrowText(c.path)) << c.what;
}

}  // namespace
