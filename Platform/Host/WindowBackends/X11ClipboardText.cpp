#include "Host/WindowBackends/X11ClipboardText.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <thread>

#include "Foundation/QuotedText.hpp"

namespace WindowBackends {

std::optional<std::string> x11ClipboardText(std::size_t mostBytes, const std::function<void()>& meanwhile, double seconds) {
    // The process's own claim of the clipboard (a copy just made) may still wait in SDL's
    // connection: sent first, it is the server's answer by the time this connection asks.
    if (meanwhile) meanwhile();
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    Display* d = display.get();
    if (!d) return std::nullopt;
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    if (XGetSelectionOwner(d, clipboard) == None) return std::nullopt;
    // The owner writes the text into a property of this window; closing the connection ends both.
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(d, "VZ_CLIPBOARD_TEXT", False);
    XConvertSelection(d, clipboard, utf8, property, window, CurrentTime);
    XFlush(d);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != SelectionNotify || e.xselection.requestor != window) continue;
            if (e.xselection.property == None) return std::nullopt;
            // Whole 32-bit units are asked for: one more than the bytes wanted, then cut.
            const long units = long(std::min<std::size_t>(mostBytes / 4 + 1, LONG_MAX / 4));
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            std::optional<std::string> text;
            if (XGetWindowProperty(d, window, property, 0, units, True, AnyPropertyType, &type, &format, &count, &after, &data) ==
                    Success &&
                type == utf8 && format == 8)
                text = std::string(Foundation::leadingText(std::string_view(reinterpret_cast<const char*>(data), count), mostBytes));
            if (data) XFree(data);
            return text;
        }
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

}  // namespace WindowBackends
