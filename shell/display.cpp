#include "shell/display.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

DisplayConnection::DisplayConnection() {
    const char* name = std::getenv("DISPLAY");
    const int attempts = name != nullptr && *name != '\0' ? 5 : 1;
    for (int attempt = 0; attempt < attempts && display == nullptr; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        display = XOpenDisplay(nullptr);
    }
}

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
