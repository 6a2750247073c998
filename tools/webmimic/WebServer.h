// The web host's server: HTTP and WebSocket (Boost.Beast on Boost.Asio), over TLS (OpenSSL) when a
// certificate is given. One thread serves every connection; password checks run on two threads of
// their own, so that a sign-in does not hold up the live mimics.
#pragma once

#include "ServerOptions.h"

#include <string>

namespace webmimic {

// Serves until SIGINT or SIGTERM: the exit code. program starts the workers.
int serve(const ServerOptions& options, const std::string& program);

} // namespace webmimic
