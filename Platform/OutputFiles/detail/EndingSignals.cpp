/*
 * Builds one table, on first use, with the ending signals, their set and a printable name for each
 * signal number; the accessors only read it afterwards, so a handler neither formats nor
 * allocates.
 */
#include "OutputFiles/detail/EndingSignals.hpp"

#include <string.h>

#include <cstdio>

namespace OutputFiles::detail {

namespace {

struct Table {
    std::vector<int> signals;
    sigset_t set;
    char names[NSIG][24] = {};
};

const Table& table() {
    static const Table made = [] {
        Table t;
        t.signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
                     SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
        t.signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        t.signals.push_back(SIGPWR);
#endif
        // SIGRTMIN and SIGRTMAX are read at run time, so the real-time signals are added in a loop
        // rather than in the list above.
        for (int r = SIGRTMIN; r <= SIGRTMAX; ++r) t.signals.push_back(r);
        sigemptyset(&t.set);
        for (int s : t.signals) sigaddset(&t.set, s);
        for (int s = 1; s < NSIG; ++s) {
            if (const char* abbreviation = ::sigabbrev_np(s)) std::snprintf(t.names[s], sizeof t.names[s], "SIG%s", abbreviation);
            else if (s == SIGRTMIN) std::snprintf(t.names[s], sizeof t.names[s], "SIGRTMIN");
            else if (s > SIGRTMIN && s <= SIGRTMAX) std::snprintf(t.names[s], sizeof t.names[s], "SIGRTMIN+%d", s - SIGRTMIN);
            else std::snprintf(t.names[s], sizeof t.names[s], "signal %d", s);
        }
        return t;
    }();
    return made;
}

}  // namespace

const std::vector<int>& endingSignals() { return table().signals; }

sigset_t endingSignalSet() { return table().set; }

// Numbers outside 1 to NSIG-1 get a fixed text rather than indexing past the table.
const char* signalName(int signal) { return signal > 0 && signal < NSIG ? table().names[signal] : "a signal"; }

}  // namespace OutputFiles::detail
