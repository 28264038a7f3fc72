#pragma once

// Bench-only: prints the CLOCK_MONOTONIC time, in ns, at which the window's first frame is on
// the display server, then quits. The launcher (bench/launch.cpp) took the time just before
// exec, so the difference is the start-up a user waits through.
//
// "First frame" is taken late on purpose: not when the first paint event arrives (the widgets
// have drawn nothing yet), but once the event loop is back after it, by which time the
// repaint manager has painted every widget into the backing store and flushed it; on X11 a
// round trip then makes sure the server has the image, not just our socket buffer.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <xcb/xcb.h>

namespace tunewell::bench {

namespace detail {

// Where the time goes: the descriptor named by TUNEWELL_PROBE_FD, so that nothing the program
// itself prints can be mistaken for it; standard output when run by hand.
inline int ProbeOutput() {
    const char* fd = std::getenv("TUNEWELL_PROBE_FD");
    return fd && *fd ? std::atoi(fd) : 1;
}

inline void WaitForDisplayServer() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

class FirstPaintProbe final : public QObject {
public:
    explicit FirstPaintProbe(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, &FirstPaintProbe::report);
        }
        return false;
    }

private:
    void report() {
        WaitForDisplayServer();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        dprintf(ProbeOutput(), "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
        QCoreApplication::quit();
    }

    QWidget& window_;
    bool seen_ = false;
};

}  // namespace detail

// Call before the window is shown.
inline void ReportFirstPaint(QWidget& window) {
    window.installEventFilter(new detail::FirstPaintProbe(window));
}

}  // namespace tunewell::bench
