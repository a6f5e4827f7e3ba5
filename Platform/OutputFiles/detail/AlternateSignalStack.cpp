#include "OutputFiles/detail/AlternateSignalStack.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace OutputFiles::detail {

namespace {

// Room for the ending's deepest path, a program's handler, and a sanitizer's frames, with a page
// below it that faults rather than let the stack run into whatever is mapped there.
constexpr std::size_t stackBytes = 256 * 1024;

struct OnThisThread {
    int depth = 0;
    void* mapping = nullptr;  // ours, where the thread had no stack of its own
    std::size_t mapped = 0;
};

thread_local OnThisThread here;

}  // namespace

AlternateSignalStack::AlternateSignalStack() {
    if (here.depth++ > 0) return;
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    const std::size_t guard = std::size_t(::sysconf(_SC_PAGESIZE));
    void* mapping = ::mmap(nullptr, guard + stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) return;
    ::mprotect(mapping, guard, PROT_NONE);
    stack_t ours{};
    ours.ss_sp = static_cast<char*>(mapping) + guard;
    ours.ss_size = stackBytes;
    if (::sigaltstack(&ours, nullptr) != 0) {
        ::munmap(mapping, guard + stackBytes);
        return;
    }
    here.mapping = mapping;
    here.mapped = guard + stackBytes;
}

AlternateSignalStack::~AlternateSignalStack() {
    if (--here.depth > 0 || !here.mapping) return;
    const std::size_t guard = here.mapped - stackBytes;
    stack_t current{};
    // Left as it is where the program put a stack of its own in its place meanwhile.
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == static_cast<char*>(here.mapping) + guard) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        ::sigaltstack(&none, nullptr);
    }
    ::munmap(here.mapping, here.mapped);
    here.mapping = nullptr;
}

}  // namespace OutputFiles::detail
