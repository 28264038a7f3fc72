// The X side of the end-to-end tests: finds the program's window as a window manager sees it
// and asks it to close the way a window manager does.
//
//   e2e_xclient wait-window TITLE SECONDS
//       waits for a mapped top-level window titled exactly TITLE and prints
//       "ID X Y WIDTH HEIGHT MIN_WIDTH MIN_HEIGHT MAX_WIDTH MAX_HEIGHT" (sizes in device
//       pixels, size hints 0 when the window sets none)
//   e2e_xclient close ID
//       sends WM_DELETE_WINDOW, after checking that the window takes part in that protocol

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "e2e_xclient: %s\n", message.c_str());
    std::exit(1);
}

class Connection {
public:
    Connection() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            Fail("cannot connect to the X server at DISPLAY");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~Connection() { xcb_disconnect(connection_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }

    xcb_atom_t Atom(const char* name) const {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        if (!reply) Fail(std::string("cannot intern atom ") + name);
        return reply->atom;
    }

    Reply<xcb_get_property_reply_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
        // Long enough for any title or hints the tests look at.
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, 4096), nullptr));
    }

    std::vector<std::uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
        const auto reply = Property(window, property, type);
        if (!reply || reply->format != 32) return {};
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {data, data + xcb_get_property_value_length(reply.get()) / 4};
    }

    std::optional<std::string> Title(xcb_window_t window) const {
        // Prefer the UTF-8 title as window managers do; WM_NAME may be Latin-1 or absent.
        using Pair = std::pair<xcb_atom_t, xcb_atom_t>;
        for (const auto& [property, type] :
             {Pair{Atom("_NET_WM_NAME"), Atom("UTF8_STRING")}, Pair{XCB_ATOM_WM_NAME, XCB_ATOM_ANY}}) {
            const auto reply = Property(window, property, type);
            if (reply && reply->format == 8 && reply->type != XCB_ATOM_NONE)
                return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
        return std::nullopt;
    }

    bool Viewable(xcb_window_t window) const {
        const Reply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::vector<xcb_window_t> TopLevels() const {
        // No window manager runs in the tests, so top-level windows are the root's children.
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

int WaitWindow(const std::string& title, double seconds) {
    const Connection x;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::string> seen;
    while (true) {
        seen.clear();
        for (const xcb_window_t window : x.TopLevels()) {
            if (!x.Viewable(window)) continue;
            const auto name = x.Title(window);
            seen.push_back(name.value_or("(untitled)"));
            if (name != title) continue;

            const Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), window), nullptr));
            if (!geometry) continue;  // destroyed between the two requests
            // WM_SIZE_HINTS: flags, four obsolete fields, then min and max size.
            constexpr std::uint32_t kMinSize = 1U << 4, kMaxSize = 1U << 5;
            const auto hints = x.Cardinals(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
            const auto hint = [&](std::size_t index, std::uint32_t flag) -> std::uint32_t {
                return hints.size() > index && (hints[0] & flag) ? hints[index] : 0;
            };
            std::printf("%u %d %d %u %u %u %u %u %u\n", window, geometry->x, geometry->y, geometry->width,
                        geometry->height, hint(5, kMinSize), hint(6, kMinSize), hint(7, kMaxSize),
                        hint(8, kMaxSize));
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string list;
    for (const auto& name : seen) list += "\n  \"" + name + "\"";
    Fail("no mapped window titled \"" + title + "\" within " + std::to_string(seconds) + " s; mapped top-levels:" +
         (list.empty() ? std::string(" none") : list));
}

int Close(xcb_window_t window) {
    const Connection x;
    const xcb_atom_t protocols = x.Atom("WM_PROTOCOLS");
    const xcb_atom_t delete_window = x.Atom("WM_DELETE_WINDOW");
    // A window manager kills a client that does not list WM_DELETE_WINDOW instead of asking it.
    const auto listed = x.Cardinals(window, protocols, XCB_ATOM_ATOM);
    if (std::find(listed.begin(), listed.end(), delete_window) == listed.end())
        Fail("window " + std::to_string(window) + " does not list WM_DELETE_WINDOW in WM_PROTOCOLS");

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = delete_window;
    event.data.data32[1] = XCB_CURRENT_TIME;
    const auto cookie = xcb_send_event_checked(x.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event));
    if (const Reply<xcb_generic_error_t> error(xcb_request_check(x.get(), cookie)); error)
        Fail("sending WM_DELETE_WINDOW failed with X error " + std::to_string(error->error_code));
    return 0;
}

[[noreturn]] void Usage() {
    Fail("usage: e2e_xclient wait-window TITLE SECONDS | close WINDOW");
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "wait-window") return WaitWindow(std::string(args[1]), std::atof(argv[3]));
    if (args.size() == 2 && args[0] == "close") {
        char* end = nullptr;
        const unsigned long window = std::strtoul(argv[2], &end, 0);
        if (*end != '\0' || window == 0) Usage();
        return Close(static_cast<xcb_window_t>(window));
    }
    Usage();
}
