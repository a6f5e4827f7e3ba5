#pragma once

namespace Runtime {

// The main thread is the thread that loaded this library (the process's initial thread).
bool isMainThread();

// Where a check stands in the source, as the compiler names it at the call: the file as it was
// compiled, the line, and the enclosing function's own name (unqualified, "operator()" in a
// lambda). The builtins, not std::source_location, which clang 14 lacks with this library.
struct CheckSite {
    const char* file;
    unsigned line;
    const char* function;

    static constexpr CheckSite here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                    const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
};

// User-interface entry points call this; off the main thread it is a fatal error.
void assertMainActor(CheckSite where = CheckSite::here());

// Told of every check as it is made, on the thread making it and before a failing one stops the
// program, so tests can see which checks a call passes through. Returns the previous observer;
// none (nullptr) by default.
using MainActorCheckObserver = void (*)(const CheckSite& where);
MainActorCheckObserver setMainActorCheckObserver(MainActorCheckObserver observer);

}  // namespace Runtime
