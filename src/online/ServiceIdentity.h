#pragma once
// Whether a server is a Corvane content service, asked as a client: the
// service names itself in its "Server" header.

#include <string>

namespace corvane {

// True when the server at host:port (an IPv6 host with or without brackets)
// answers a HEAD of its version file with "Server: Corvane/<version>". Any
// process can send that header: it names the program, it proves nothing.
bool isContentService(const std::string& host, int port);

}  // namespace corvane
