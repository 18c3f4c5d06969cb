#include "shell/display.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using OpenDisplayFunction = Display* (*)(const char*);

// Xlib's own XOpenDisplay, behind the one this program defines below.
OpenDisplayFunction XlibOpenDisplay() {
    static const auto open =
        reinterpret_cast<OpenDisplayFunction>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    return open;
}

// Tries a few times over about a second when DISPLAY names a display.
Display* OpenWithRetries(const char* name) {
    const OpenDisplayFunction open = XlibOpenDisplay();
    if (open == nullptr) {
        return nullptr;
    }
    const char* wanted = name != nullptr ? name : std::getenv("DISPLAY");
    const int attempts = wanted != nullptr && *wanted != '\0' ? 5 : 1;
    Display* display = nullptr;
    for (int attempt = 0; attempt < attempts && display == nullptr; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        display = open(name);
    }
    return display;
}

std::atomic<bool> windowLost{false};
XErrorHandler errorsBefore = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (windowLost || error->error_code == BadWindow || error->error_code == BadDrawable) {
        windowLost = true;
        return 0;
    }
    return errorsBefore != nullptr ? errorsBefore(display, error) : 0;
}

}  // namespace

// SFML opens its connections through XOpenDisplay and aborts the process when
// one fails. Defined here, the program's own XOpenDisplay comes before Xlib's
// for SFML as well: it waits out a busy server like the check does and, where
// the display still cannot be had, ends the program with the same one line and
// status 1 instead of an abort. Nothing is left to save at that point: no
// window has opened yet, or the display has gone.
extern "C" Display* XOpenDisplay(const char* name) {
    Display* display = OpenWithRetries(name);
    if (display == nullptr) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(program_invocation_short_name).c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    return display;
}

DisplayConnection::DisplayConnection() : display(OpenWithRetries(nullptr)) {}

DisplayConnection::~DisplayConnection() {
    if (display != nullptr) {
        XCloseDisplay(static_cast<Display*>(display));
    }
}

std::string NoDisplayMessage(const std::string& program) {
    const char* name = std::getenv("DISPLAY");
    return program + ": cannot open the display " +
           (name != nullptr && *name != '\0' ? name : "(DISPLAY is not set)");
}

void CatchWindowLoss() {
    const XErrorHandler before = XSetErrorHandler(&OnXError);
    if (before != &OnXError) {
        errorsBefore = before;
    }
}

bool WindowLost() {
    return windowLost;
}
