// Pings a window as a window manager does and waits for its answer:
//   net_wm_ping_probe <window id> [pings] [pause ms]
// Each ping is a WM_PROTOCOLS ClientMessage with data[0] = _NET_WM_PING, data[1] = a
// timestamp and data[2] = the window, sent to the window itself. A live client sends it
// back to the root window, where the probe listens. Prints one line per answer with its
// latency; exit 0 when every ping was answered, 1 when one was not answered within the
// hang guard (15 s), 2 on bad use.
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr auto HangGuard = std::chrono::seconds(15);

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// xcb hands replies and events over in memory from malloc.
struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); } // NOLINT(cppcoreguidelines-no-malloc)
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Waits for the answer to the ping stamped `stamp` on the root window; false after the
// hang guard or when the connection breaks.
bool WaitForAnswer(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t protocols, xcb_atom_t ping,
                   uint32_t stamp, xcb_window_t window) {
    const auto deadline = std::chrono::steady_clock::now() + HangGuard;
    for (;;) {
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            if (message->window == root && message->type == protocols && message->data.data32[0] == ping &&
                message->data.data32[1] == stamp && message->data.data32[2] == window)
                return true;
        }
        if (xcb_connection_has_error(connection)) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: net_wm_ping_probe <window id> [pings] [pause ms]\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int pings = argc > 2 ? std::atoi(argv[2]) : 1;
    const int pauseMs = argc > 3 ? std::atoi(argv[3]) : 0;
    if (window == 0 || pings < 1 || pauseMs < 0) {
        std::fprintf(stderr, "net_wm_ping_probe: bad window id, ping count or pause\n");
        return 2;
    }
    const Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "net_wm_ping_probe: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const xcb_atom_t protocols = Atom(connection.get(), "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection.get(), "_NET_WM_PING");
    // The answer goes to the root with SubstructureRedirect (the window manager's, which only
    // one client may hold) and a notify mask: SubstructureNotify as the standard says, or
    // StructureNotify as Qt's xcb platform sends it. Any number of clients may listen for
    // either, so the probe takes both and hears the answer with or without a window manager.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &mask);

    for (int i = 0; i < pings; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        // A timestamp of its own for each ping, so an answer is matched to its ping.
        const auto stamp = static_cast<uint32_t>(0x5000 + i);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        const auto sent = std::chrono::steady_clock::now();
        xcb_send_event(connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection.get());
        if (!WaitForAnswer(connection.get(), root, protocols, ping, stamp, window)) {
            std::fprintf(stderr, "net_wm_ping_probe: ping %d not answered within %lld s\n", i + 1,
                         static_cast<long long>(HangGuard.count()));
            return 1;
        }
        const auto latency =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sent);
        std::printf("ping %d answered in %.1f ms\n", i + 1, static_cast<double>(latency.count()) / 1000.0);
        std::fflush(stdout);
    }
    return 0;
}
