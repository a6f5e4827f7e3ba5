#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/FatalError.hpp"
#include "Runtime/MainActor.hpp"

namespace TestSupport {

// Turns fatal errors into exceptions for the scope of one test.
struct FatalErrorThrown : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CaptureFatalErrors {
public:
    CaptureFatalErrors() : previous_(Runtime::setFatalErrorHandler(&raise)) {}
    ~CaptureFatalErrors() { Runtime::setFatalErrorHandler(previous_); }

private:
    static void raise(std::string_view message) { throw FatalErrorThrown(std::string(message)); }
    Runtime::FatalErrorHandler previous_;
};

// A main-thread check a call met, as the compiler placed it (see Runtime::CheckSite).
struct MetCheck {
    std::string file;
    unsigned line;
    std::string function;
};

// While it lives, each thread keeps the main-thread checks it makes, in order.
class RecordMainActorChecks {
public:
    RecordMainActorChecks() : previous_(Runtime::setMainActorCheckObserver(&record)) { metOnThisThread().clear(); }
    ~RecordMainActorChecks() { Runtime::setMainActorCheckObserver(previous_); }

    static std::vector<MetCheck>& metOnThisThread() {
        thread_local std::vector<MetCheck> met;
        return met;
    }

private:
    static void record(const Runtime::CheckSite& where) { metOnThisThread().push_back({where.file, where.line, where.function}); }
    Runtime::MainActorCheckObserver previous_;
};

// What `call`, made on a thread of its own, reported as a fatal error ("" when nothing), and
// the main-thread checks it met: the first stops it.
struct OffTheMainThread {
    std::string fatalError;
    std::vector<MetCheck> checks;
};
inline OffTheMainThread callOnAnotherThread(const std::function<void()>& call) {
    CaptureFatalErrors capture;
    RecordMainActorChecks recorder;
    OffTheMainThread result;
    std::thread([&] {
        RecordMainActorChecks::metOnThisThread().clear();
        try {
            call();
        } catch (const FatalErrorThrown& e) {
            result.fatalError = e.what();
        } catch (const std::exception& e) {
            result.fatalError = std::string("an exception: ") + e.what();
        }
        result.checks = std::move(RecordMainActorChecks::metOnThisThread());
    }).join();
    return result;
}

}  // namespace TestSupport
