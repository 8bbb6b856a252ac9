#pragma once

// A display of the test's own where X clients look for one: the local
// sockets of ":N" (abstract and in /tmp/.X11-unix, Xlib tries both) or TCP
// "127.0.0.1:N". Every connection is accepted and counted; then it is either
// never answered (a server that hangs) or forwarded to a real server's local
// socket with the bytes the clients send counted. Single-threaded: the
// owner calls serve() between polls (childwatch::Service).

#include "ChildWatch.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace isolation
{
enum class Transport
{
    localSocket,
    tcp
};

class ListeningDisplay
{
public:
    /** forwardTo: a real server's display (":M") to pass connections on
        to; empty for a display that never answers. */
    explicit ListeningDisplay (Transport transport, const std::string& forwardTo = {})
    {
        if (! forwardTo.empty())
            forwardPath = "/tmp/.X11-unix/X" + forwardTo.substr (forwardTo.find (':') + 1);

        // Far above the private servers' numbers (64 on), spread by process.
        const int first = 300 + (int) (getpid() % 200);
        for (int attempt = 0; attempt < 200 && listeners.empty(); ++attempt)
        {
            const int number = first + attempt;
            if (transport == Transport::tcp ? listenTcp (number) : listenLocal (number))
                name = (transport == Transport::tcp ? "127.0.0.1:" : ":") + std::to_string (number);
        }
    }

    ~ListeningDisplay()
    {
        for (auto& connection : connections)
            closeConnection (connection);
        for (int fd : listeners)
            close (fd);
        if (! socketPath.empty())
            unlink (socketPath.c_str());
    }

    ListeningDisplay (const ListeningDisplay&) = delete;
    ListeningDisplay& operator= (const ListeningDisplay&) = delete;

    /** What DISPLAY should say; empty when nothing could listen. */
    const std::string& getName() const noexcept { return name; }

    int getConnectionCount() const noexcept { return accepted; }
    int getOpenConnectionCount() const noexcept
    {
        int open = 0;
        for (const auto& connection : connections)
            open += connection.client >= 0 ? 1 : 0;
        return open;
    }
    /** Bytes the clients sent since the display started listening. */
    long getBytesFromClients() const noexcept { return bytesFromClients; }

    childwatch::Service service()
    {
        return { [this] { return descriptors(); }, [this] { serve(); } };
    }

    std::vector<int> descriptors() const
    {
        std::vector<int> fds (listeners);
        for (const auto& connection : connections)
        {
            if (connection.client >= 0 && ! forwardPath.empty())
                fds.push_back (connection.client);
            if (connection.server >= 0)
                fds.push_back (connection.server);
        }
        return fds;
    }

    /** Accepts what waits and passes on what was sent. */
    void serve()
    {
        for (int listener : listeners)
            for (int fd; (fd = accept4 (listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
            {
                ++accepted;
                Connection connection { fd, -1 };
                if (! forwardPath.empty())
                    connection.server = connectLocal (forwardPath);
                connections.push_back (connection);
            }

        if (forwardPath.empty())
            return; // held open, never read
        for (auto& connection : connections)
        {
            if (connection.client < 0)
                continue;
            const long fromClient = pass (connection.client, connection.server);
            const long fromServer = pass (connection.server, connection.client);
            if (fromClient < 0 || fromServer < 0)
                closeConnection (connection);
            else
                bytesFromClients += fromClient;
        }
    }

private:
    struct Connection
    {
        int client = -1, server = -1;
    };

    std::vector<int> listeners;
    std::vector<Connection> connections;
    std::string name, socketPath, forwardPath;
    int accepted = 0;
    long bytesFromClients = 0;

    static void closeConnection (Connection& connection)
    {
        if (connection.client >= 0)
            close (connection.client);
        if (connection.server >= 0)
            close (connection.server);
        connection = {};
    }

    /** Moves what is readable now; the bytes moved, or -1 at the end of either side. */
    static long pass (int from, int to)
    {
        if (from < 0 || to < 0)
            return -1;
        long moved = 0;
        char buffer[16384];
        for (;;)
        {
            const auto got = read (from, buffer, sizeof (buffer));
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                return moved;
            if (got <= 0)
                return -1;
            for (ssize_t done = 0; done < got;)
            {
                // A side that has closed (the plug-in letting its connection
                // go while the server still talks) must end this connection,
                // not the test with SIGPIPE.
                const auto put = send (to, buffer + done, (size_t) (got - done), MSG_NOSIGNAL);
                if (put < 0 && errno == EAGAIN)
                {
                    pollfd writable { to, POLLOUT, 0 };
                    poll (&writable, 1, 100);
                    continue;
                }
                if (put <= 0)
                    return -1;
                done += put;
            }
            moved += got;
        }
    }

    static int connectLocal (const std::string& path)
    {
        const int fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);
        if (fd < 0 || connect (fd, (sockaddr*) &address, sizeof (address)) != 0)
        {
            if (fd >= 0)
                close (fd);
            return -1;
        }
        fcntl (fd, F_SETFL, O_NONBLOCK);
        return fd;
    }

    static int listenUnix (const std::string& path, bool abstract)
    {
        const int fd = socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0; // abstract names start with a zero byte
        std::memcpy (address.sun_path + offset, path.data(), path.size());
        const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        if (fd < 0 || bind (fd, (sockaddr*) &address, length) != 0 || listen (fd, 64) != 0)
        {
            if (fd >= 0)
                close (fd);
            return -1;
        }
        return fd;
    }

    bool listenLocal (int number)
    {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string (number);
        mkdir ("/tmp/.X11-unix", 01777);
        const int abstractListener = listenUnix (path, true);
        if (abstractListener < 0)
            return false;
        const int pathListener = listenUnix (path, false);
        if (pathListener < 0)
        {
            close (abstractListener);
            return false;
        }
        listeners = { abstractListener, pathListener };
        socketPath = path;
        return true;
    }

    bool listenTcp (int number)
    {
        // X's TCP port for display N.
        constexpr int firstPort = 6000;
        const int fd = socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) (firstPort + number));
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        if (fd < 0 || bind (fd, (sockaddr*) &address, sizeof (address)) != 0 || listen (fd, 64) != 0)
        {
            if (fd >= 0)
                close (fd);
            return false;
        }
        listeners = { fd };
        return true;
    }
};
} // namespace isolation
