// What the command line asks for, and the texts of the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/arguments.h"

namespace {

// Checks how an argument list is sorted into a request, and that the help text is built on the
// usage text. Anything but an empty list or one exactly spelt option is expected to give Usage
// here.
TEST(RequestOf, EachCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    Request expected;
  } cases[] = {
      {{}, Request::Menu},
      {{"--help"}, Request::Help},
      {{"--version"}, Request::Version},
      {{"--HELP"}, Request::Usage},  // options are spelt exactly
      {{"-h"}, Request::Usage},
      {{"--help="}, Request::Usage},
      {{"help"}, Request::Usage},
      {{""}, Request::Usage},
      {{"--help", "--version"}, Request::Usage},  // one request at a time
      {{"--version", "x"}, Request::Usage},
      {{"/?"}, Request::Usage},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Brackets make an empty argument visible as [], apart from the empty list, which shows
    // nothing.
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    EXPECT_EQ(RequestOf(c.arguments), c.expected) << shown;
  }
}

TEST(AnswerTexts, UsageLinesForEveryFormThatTheHelpOpensWith) {
  const std::string usage = UsageText();
  for (const char* form : {"glixcfg [--help | --version]\n", "glixcfg install ", "glixcfg uninstall ", "glixcfg status "})
    EXPECT_NE(usage.find(form), std::string::npos) << form;
  EXPECT_EQ(usage.back(), '\n');
  // rfind from position 0 can only match at the start, so this asks whether the help begins with
  // the whole usage text.
  EXPECT_EQ(HelpText().rfind(usage, 0), 0u);
}

}  // namespace
