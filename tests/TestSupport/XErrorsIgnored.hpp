#pragma once

namespace TestSupport {

// While it lasts, errors the X display reports to this process are passed over, whichever of
// its connections made the request: for a test that looks at windows which other programs
// destroy meanwhile (between listing a window and asking about it), where Xlib's own handler
// would end the test's process.
class XErrorsIgnored {
public:
    XErrorsIgnored();
    ~XErrorsIgnored();
    XErrorsIgnored(const XErrorsIgnored&) = delete;
    XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

private:
    // Xlib's handler before, as a plain function pointer (Xlib stays out of the header).
    void (*previous_)() = nullptr;
};

}  // namespace TestSupport
