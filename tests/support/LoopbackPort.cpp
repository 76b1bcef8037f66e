/*
 * Has the kernel pick an unused IPv4 TCP port and returns its number.
 */
#include "tests/support/LoopbackPort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

int FreeLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves sin_port at 0, which asks bind to choose the port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // bind does not write its choice into `a`, so it is read back before close.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

}  // namespace testing_support
