/*
 * Tells whether an X display named host:number.screen accepts a connection but never answers it.
 * unansweredDisplay parses the name and connects through connectLocal (a Unix socket, trying the
 * abstract name first) or connectTcp (each resolved address in turn), both built on a non-blocking
 * connectTo. It then sends a connection setup and waits for any reply within what is left of the
 * timeout. Only that silent case yields a message; an unparsed name, an unreachable display and
 * one that answers all give nullopt.
 */
#include "Host/WindowBackends/DisplayProbe.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/FileDescriptor.hpp"

namespace WindowBackends {

namespace {

using Socket = Runtime::FileDescriptor;

// True only when poll reports the descriptor ready with one of the events asked for; a timeout or
// a poll error gives false.
bool waitFor(int fd, short events, int milliseconds) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, milliseconds) == 1 && (p.revents & events);
}

// A non-blocking connect that gives up after the time given.
Socket connectTo(const sockaddr* address, socklen_t length, int family, int milliseconds) {
    Socket s(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.get() < 0) return Socket();
    if (::connect(s.get(), address, length) == 0) return s;
    // A connection still in progress gets the time given to become writable; any other error fails
    // at once.
    if (errno != EINPROGRESS || !waitFor(s.get(), POLLOUT, milliseconds)) return Socket();
    int error = 0;
    socklen_t size = sizeof error;
    // Being writable does not mean being connected; SO_ERROR gives the outcome of the pending
    // connect.
    if (::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Socket();
    return s;
}

Socket connectLocal(const std::string& number, int milliseconds) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    // The server listens in the abstract namespace as well as on the file; Xlib tries it first.
    for (const bool abstract : {true, false}) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // An abstract address begins with a zero byte in sun_path, which a{} already holds.
        const std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof a.sun_path) return Socket();
        std::memcpy(a.sun_path + offset, path.data(), path.size());
        // The abstract length counts only the name's bytes, while the file length also counts its
        // terminating zero; for display 0 the path is 17 bytes, so both come to 18 past sun_path's
        // offset.
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        if (Socket s = connectTo(reinterpret_cast<sockaddr*>(&a), length, AF_UNIX, milliseconds); s.get() >= 0) return s;
    }
    return Socket();
}

Socket connectTcp(const std::string& host, int port, int milliseconds) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_socktype = SOCK_STREAM;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return Socket();
    Socket s;
    // Each resolved address is tried in turn until one connects.
    for (addrinfo* a = found; a && s.get() < 0; a = a->ai_next) s = connectTo(a->ai_addr, a->ai_addrlen, a->ai_family, milliseconds);
    ::freeaddrinfo(found);
    return s;
}

}  // namespace

std::optional<std::string> unansweredDisplay(const std::string& display, double timeoutSeconds) {
    // [host]:number[.screen]
    const auto colon = display.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    // Only one to five digits pass, so std::stoi below cannot throw.
    if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int milliseconds = int(timeoutSeconds * 1000);
    const auto start = std::chrono::steady_clock::now();
    // No host, or "unix", means the local socket; any other host is reached over TCP on port 6000
    // plus the number, e.g. 6001 for host:1.0.
    Socket s = host.empty() || host == "unix" ? connectLocal(number, milliseconds) : connectTcp(host, 6000 + std::stoi(number), milliseconds);
    if (s.get() < 0) return std::nullopt;
    // The connection setup: byte order, protocol 11.0, no authorisation. Any reply will do.
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE.
    if (::send(s.get(), request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request)) return std::nullopt;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Only the time left after connecting is waited for, and data or a hangup within it counts as
    // an answer.
    if (waitFor(s.get(), POLLIN | POLLHUP, std::max<int>(0, milliseconds - int(spent)))) return std::nullopt;
    // The seconds are rounded to the nearest whole number, e.g. 2.4 shows as 2.
    return "the display " + display + " took the connection but did not answer within " +
           std::to_string(int(timeoutSeconds + 0.5)) + " s";
}

// Each non-empty variable appears as its value followed by its name, and they are joined by " or
// ", e.g. ":0 (DISPLAY)".
std::string namedDisplays() {
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            names += (names.empty() ? "" : " or ") + std::string(value) + " (" + variable + ")";
    return names;
}

}  // namespace WindowBackends
