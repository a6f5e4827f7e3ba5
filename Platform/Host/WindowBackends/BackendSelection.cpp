/*
 * Picks and installs the application's window back end and keeps it in a function-local static, so
 * it lives until the process ends. The automatic choice follows VZ_WINDOW_BACKEND first; otherwise
 * it tries SDL when DISPLAY or WAYLAND_DISPLAY is non-empty, and records SDL's error when it falls
 * back to headless. installedKind and fallbackReason report the last choice, and roomForAWindow
 * asks SDL only while its back end is the one the application uses.
 */
#include "Host/WindowBackends/BackendSelection.hpp"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "AppKit/NSApplication.hpp"
#include "Host/WindowBackends/HeadlessBackend.hpp"
#include "Host/WindowBackends/SDLBackend.hpp"

namespace WindowBackends {

namespace {
std::unique_ptr<AppKit::WindowBackend>& installed() {
    static std::unique_ptr<AppKit::WindowBackend> backend;
    return backend;
}
Kind installedAs = Kind::headless;
std::string fellBackBecause;

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

AppKit::WindowBackend& install(std::unique_ptr<AppKit::WindowBackend> backend, Kind kind) {
    auto& slot = installed();
    // The application is pointed at the new back end before the slot takes it, so the old one is
    // no longer installed when the assignment destroys it.
    AppKit::NSApplication::shared().setWindowBackend(backend.get());
    slot = std::move(backend);
    installedAs = kind;
    return *slot;
}
}  // namespace

AppKit::WindowBackend& installWindowBackend(Kind kind) {
    if (kind == Kind::headless) return install(std::make_unique<HeadlessBackend>(), kind);
    if (!hasDisplay())
        throw std::runtime_error("the SDL window back end needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set");
    return install(std::make_unique<SDLBackend>(), kind);
}

AppKit::WindowBackend& installWindowBackend() {
    const char* forced = std::getenv("VZ_WINDOW_BACKEND");
    std::string choice = forced ? forced : "";
    if (choice == "headless") return installWindowBackend(Kind::headless);
    if (choice == "sdl") return installWindowBackend(Kind::sdl);
    if (!choice.empty())
        throw std::runtime_error("VZ_WINDOW_BACKEND is \"" + choice + "\"; use \"headless\" or \"sdl\"");
    // The reason is cleared on each automatic choice so that an old reason does not outlive a
    // later success.
    fellBackBecause.clear();
    if (hasDisplay()) {
        try {
            return installWindowBackend(Kind::sdl);
        } catch (const std::runtime_error& e) {
            // No usable display after all: draw offscreen.
            fellBackBecause = e.what();
        }
    }
    return installWindowBackend(Kind::headless);
}

Kind installedKind() { return installedAs; }

const std::string& fallbackReason() { return fellBackBecause; }

std::optional<std::pair<int, int>> roomForAWindow() {
    auto* sdl = dynamic_cast<SDLBackend*>(installed().get());
    // A back end other than SDL, or an SDL back end the application no longer uses, gives no size.
    if (!sdl || AppKit::NSApplication::shared().windowBackend() != sdl) return std::nullopt;
    return sdl->roomForAWindow();
}

}  // namespace WindowBackends
