// glixcfg: plugs the module into LORD's Other Places, or takes it out again.
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/menu.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  const Request request = RequestOf(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (request != Request::Menu) return AnswerRequest(request);
  RunProgram();
}
