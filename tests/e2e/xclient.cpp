// The X side of the end-to-end tests: finds the program's window as a window manager sees it
// and asks it to close the way a window manager does.
//
//   e2e_xclient wait-window TITLE SECONDS
//       waits for a mapped top-level window titled exactly TITLE and prints
//       "ID X Y WIDTH HEIGHT MIN_WIDTH MIN_HEIGHT MAX_WIDTH MAX_HEIGHT" (sizes in device
//       pixels, size hints 0 when the window sets none)
//   e2e_xclient wait-painted ID SECONDS
//       waits until the window's area on screen is drawn: not one flat colour, and the same in
//       two grabs in a row; prints its place on the root window as X Y WIDTH HEIGHT
//   e2e_xclient close ID
//       sends WM_DELETE_WINDOW, after checking that the window takes part in that protocol
//   e2e_xclient identity ID
//       prints what docks and task bars tie the window to its menu entry and icon by:
//       "class INSTANCE CLASS" from WM_CLASS, then "icon WxH WxH ..." from _NET_WM_ICON

#include "tests/e2e/xcb_client.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

using tunewell::xcb::Reply;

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
        const xcb_atom_t atom = tunewell::xcb::InternAtom(connection_, name);
        if (atom == XCB_ATOM_NONE) Fail(std::string("cannot intern atom ") + name);
        return atom;
    }

    // LENGTH is in 32-bit units; the default is enough for any title or hints the tests look at.
    Reply<xcb_get_property_reply_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                             std::uint32_t length = 4096) const {
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, length), nullptr));
    }

    std::vector<std::uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                         std::uint32_t length = 4096) const {
        const auto reply = Property(window, property, type, length);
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
                        geometry->height, hint(5, kMinSize), hint(6, kMinSize), hint(7, kMaxSize), hint(8, kMaxSize));
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string list;
    for (const auto& name : seen) list += "\n  \"" + name + "\"";
    Fail("no mapped window titled \"" + title + "\" within " + std::to_string(seconds) +
         " s; mapped top-levels:" + (list.empty() ? std::string(" none") : list));
}

int WaitPainted(xcb_window_t window, double seconds) {
    const Connection x;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::uint8_t> last;
    std::string state = "nothing grabbed";
    while (true) {
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), window), nullptr));
        const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            x.get(), xcb_translate_coordinates(x.get(), window, x.root(), 0, 0), nullptr));
        if (!geometry || !place) Fail("window " + std::to_string(window) + " is gone");
        // From the root, as a screenshot sees it, rather than from the window's own contents.
        const Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(x.get(),
                                xcb_get_image(x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), place->dst_x, place->dst_y,
                                              geometry->width, geometry->height, ~0U),
                                nullptr));
        if (image) {
            const std::uint8_t* data = xcb_get_image_data(image.get());
            std::vector<std::uint8_t> pixels(data, data + xcb_get_image_data_length(image.get()));
            // 32 bits a pixel at depth 24: compare whole pixels, the padding byte included.
            bool uniform = true;
            for (std::size_t at = 4; at + 4 <= pixels.size() && uniform; at += 4)
                uniform = std::equal(pixels.begin() + static_cast<std::ptrdiff_t>(at),
                                     pixels.begin() + static_cast<std::ptrdiff_t>(at + 4), pixels.begin());
            if (uniform) {
                state = "the window's area is one flat colour";
            } else if (pixels == last) {
                std::printf("%d %d %u %u\n", place->dst_x, place->dst_y, geometry->width, geometry->height);
                return 0;
            } else {
                state = "the window's area still changes between grabs";
            }
            last = std::move(pixels);
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Fail("window " + std::to_string(window) + " not drawn within " + std::to_string(seconds) + " s: " + state);
}

int Close(xcb_window_t window) {
    const Connection x;
    if (const std::string failure = tunewell::xcb::RequestClose(x.get(), window); !failure.empty()) Fail(failure);
    return 0;
}

int Identity(xcb_window_t window) {
    const Connection x;
    // WM_CLASS: instance and class, each ending in a NUL.
    const auto wm_class = x.Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!wm_class || wm_class->format != 8 || wm_class->type == XCB_ATOM_NONE)
        Fail("window " + std::to_string(window) + " has no WM_CLASS");
    const std::string_view text(static_cast<const char*>(xcb_get_property_value(wm_class.get())),
                                static_cast<std::size_t>(xcb_get_property_value_length(wm_class.get())));
    const std::size_t end = text.find('\0');
    const std::string_view instance = text.substr(0, end);
    std::string_view name = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    name = name.substr(0, name.find('\0'));
    std::printf("class %.*s %.*s\n", static_cast<int>(instance.size()), instance.data(), static_cast<int>(name.size()),
                name.data());

    // _NET_WM_ICON: width, height, then width x height pixels, for each size in turn. Room for
    // a few large sizes, so that what is listed is all there is.
    const auto icon = x.Cardinals(window, x.Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 1U << 20);
    std::string sizes;
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const std::size_t pixels = std::size_t{icon[at]} * icon[at + 1];
        if (pixels == 0 || at + 2 + pixels > icon.size())
            Fail("_NET_WM_ICON is malformed at word " + std::to_string(at));
        sizes += " " + std::to_string(icon[at]) + "x" + std::to_string(icon[at + 1]);
        at += 2 + pixels;
    }
    std::printf("icon%s\n", sizes.c_str());
    return 0;
}

[[noreturn]] void Usage() {
    Fail("usage: e2e_xclient wait-window TITLE SECONDS | wait-painted WINDOW SECONDS | close WINDOW | identity WINDOW");
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto window = [&] {
        char* end = nullptr;
        const unsigned long id = std::strtoul(argv[2], &end, 0);
        if (*end != '\0' || id == 0) Usage();
        return static_cast<xcb_window_t>(id);
    };
    if (args.size() == 3 && args[0] == "wait-window") return WaitWindow(std::string(args[1]), std::atof(argv[3]));
    if (args.size() == 3 && args[0] == "wait-painted") return WaitPainted(window(), std::atof(argv[3]));
    if (args.size() == 2 && args[0] == "close") return Close(window());
    if (args.size() == 2 && args[0] == "identity") return Identity(window());
    Usage();
}
