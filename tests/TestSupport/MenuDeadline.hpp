#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "AppKit/MenuPresentation.hpp"
#include "Foundation/NotificationCenter.hpp"

namespace TestSupport {

// For a test of what closes a menu open in a real SDL window: tracking a menu holds the test
// until it closes, so should no menu have closed within `seconds` (real time), Escape is typed
// into the window, and the test fails on expired() rather than hanging.
class MenuDeadline {
public:
    explicit MenuDeadline(unsigned sdlWindow, double seconds = 60) {
        token_ = Foundation::NotificationCenter::defaultCenter().addObserver(
            AppKit::MenuPresentation::didEndTrackingNotification, nullptr, [this](const Foundation::Notification&) {
                std::lock_guard<std::mutex> lock(mutex_);
                closed_ = true;
                changed_.notify_all();
            });
        thread_ = std::thread([this, sdlWindow, seconds] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return closed_ || ended_; })) return;
            expired_ = true;
            for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
                SDL_Event e{};
                e.type = type;
                e.key.windowID = sdlWindow;
                e.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&e);
            }
        });
    }
    ~MenuDeadline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        }
        thread_.join();
    }
    MenuDeadline(const MenuDeadline&) = delete;
    MenuDeadline& operator=(const MenuDeadline&) = delete;

    // Whether the menu was still open when the time was up.
    bool expired() const { return expired_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false, ended_ = false;
    std::atomic<bool> expired_{false};
    Foundation::NotificationCenter::Token token_;
    std::thread thread_;
};

}  // namespace TestSupport
