// What the X clients of the tests and the start-up bench share: xcb's replies owned as values,
// atoms by name, and the close a window manager asks for. Header-only: each tool links xcb
// itself and reports failures in its own words.
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace tunewell::xcb {

// xcb allocates every reply, event and error with malloc.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The atom named NAME, or XCB_ATOM_NONE when the server gives none.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks WINDOW to close as a window manager does, with WM_DELETE_WINDOW; a window manager kills
// a client that does not list that protocol in WM_PROTOCOLS rather than asking it. Returns why
// it could not ask, or an empty string once the request is on its way.
inline std::string RequestClose(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t protocols = InternAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = InternAtom(connection, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE) return "cannot intern WM_PROTOCOLS";

    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr));
    const auto* listed =
        reply && reply->format == 32 ? static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get())) : nullptr;
    const auto count = listed ? static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4 : 0;
    if (std::find(listed, listed + count, deleteWindow) == listed + count)
        return "window " + std::to_string(window) + " does not list WM_DELETE_WINDOW in WM_PROTOCOLS";

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    const auto cookie =
        xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    if (const Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie)); error)
        return "sending WM_DELETE_WINDOW failed with X error " + std::to_string(error->error_code);
    return {};
}

}  // namespace tunewell::xcb
