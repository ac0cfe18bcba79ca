#pragma once
// The network sockets a driver opened for one connection. ODBC gives no hold on them, so
// they are found by comparing the process's TCP sockets before and after connecting.
// They serve one purpose: a request that ignores its cancel (a server that never answers
// the cancel request) can still be ended by shutting the connection's sockets down, so
// the driver sees its connection lost and returns. A connection over a local (Unix)
// socket has none here: telling its socket from the window system's is guesswork.
#include <sys/types.h>

#include <vector>

class TConnectionSockets {
public:
    // One open socket: its descriptor and the socket's inode, so that a descriptor closed
    // and reused meanwhile is never mistaken for it.
    struct TSocket {
        int Fd;
        ino_t Inode;
    };

    // The process's open TCP sockets now.
    static std::vector<TSocket> Open();
    // Keeps the sockets open now that were not in before.
    void TakeNewSince(const std::vector<TSocket>& before);
    // Shuts down (both ways) each kept socket that is still the same socket. Safe from any
    // thread; the descriptors stay the driver's to close.
    void ShutDown() const;
    bool Empty() const { return FSockets.empty(); }

private:
    std::vector<TSocket> FSockets;
};
