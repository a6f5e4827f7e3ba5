/*
 * Installs an X error handler that ignores every error, and puts the earlier handler back on
 * destruction.
 */
#include "TestSupport/XErrorsIgnored.hpp"

#include <X11/Xlib.h>

namespace TestSupport {

// XSetErrorHandler returns the handler it replaces, which is cast so the header needs no Xlib
// type.
XErrorsIgnored::XErrorsIgnored()
    : previous_(reinterpret_cast<void (*)()>(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }))) {}

// Restores the handler saved at construction, so nested instances must end in reverse order.
XErrorsIgnored::~XErrorsIgnored() { XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_)); }

}  // namespace TestSupport
