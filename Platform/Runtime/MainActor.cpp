#include "Runtime/MainActor.hpp"

#include <atomic>
#include <thread>

#include "Runtime/FatalError.hpp"

namespace Runtime {

namespace {
// Static initialisation of a shared library runs on the thread that loads it: for every
// library the executable links, that is the process's initial thread.
const std::thread::id mainThreadId = std::this_thread::get_id();
std::atomic<MainActorCheckObserver> checkObserver{nullptr};
}  // namespace

bool isMainThread() { return std::this_thread::get_id() == mainThreadId; }

void assertMainActor(CheckSite where) {
    if (const auto observer = checkObserver.load(std::memory_order_acquire)) observer(where);
    if (!isMainThread()) fatalError("this code must run on the main actor");
}

MainActorCheckObserver setMainActorCheckObserver(MainActorCheckObserver observer) { return checkObserver.exchange(observer); }

}  // namespace Runtime
