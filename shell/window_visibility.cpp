#include "shell/window_visibility.h"

// Last: X11's headers define macros (None, Status, Bool) that clash with names
// in other headers.
#include <X11/Xlib.h>

void WindowVisibility::Watch(void* xDisplay, unsigned long handle) {
    display = xDisplay;
    watched = handle;
    mapped = true;
    covered = false;
    if (display == nullptr || watched == 0) {
        return;
    }
    auto* d = static_cast<Display*>(display);
    XSelectInput(d, watched, StructureNotifyMask | VisibilityChangeMask);
    // The state now: events tell only of changes from here on.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, watched, &attributes) != 0) {
        mapped = attributes.map_state != IsUnmapped;
    }
}

bool WindowVisibility::Shown() {
    if (display == nullptr || watched == 0) {
        return true;
    }
    auto* d = static_cast<Display*>(display);
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.xany.window != watched) {
            continue;  // a window watched before the last re-creation
        }
        switch (event.type) {
            case MapNotify:
                mapped = true;
                break;
            case UnmapNotify:
                mapped = false;
                break;
            case VisibilityNotify:
                covered = event.xvisibility.state == VisibilityFullyObscured;
                break;
            case DestroyNotify:
                watched = 0;
                return true;
            default:
                break;
        }
    }
    return mapped && !covered;
}
