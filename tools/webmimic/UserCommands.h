// "webmimic user add|remove|list": the accounts of a users file. The password of a new account comes
// from standard input, asked twice without echo on a terminal, or as one line from a pipe.
#pragma once

#include "ServerOptions.h"

#include <istream>
#include <ostream>

namespace webmimic {

// The exit code: 0 done, 1 refused or failed (the reason on err).
int runUserCommand(const UserCommand& command, std::istream& in, std::ostream& out, std::ostream& err);

// One line of in, without its line break; on a terminal (fd) without echo and after the prompt on
// err. Nothing at the end of the input.
std::optional<std::string> readSecretLine(std::istream& in, int fd, std::ostream& err,
                                          const std::string& prompt);

} // namespace webmimic
