// Key presses sent straight to one X window, as a keyboard would deliver them.
//
// Always sent as events to the window, never through the XTEST extension:
// xdotool switches to XTEST when its target holds the focus (a full-screen
// window grabs it), and a key whose press goes by XTEST but whose release
// cannot follow it (the window was re-created in between) stays held on the
// server, auto-repeating into whatever window comes next.
#pragma once

#include <sstream>
#include <string>

// Last: X11's headers define macros (None, Status, Bool) that clash with names
// in other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

class XKeyboard {
  public:
    XKeyboard() : display(XOpenDisplay(nullptr)) {
        if (display != nullptr) {
            previous() = XSetErrorHandler(&IgnoreOwnErrors);
            own() = display;
        }
    }
    ~XKeyboard() {
        if (display != nullptr) {
            own() = nullptr;
            XSetErrorHandler(previous());
            XCloseDisplay(display);
        }
    }
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool Open() const { return display != nullptr; }

    // A press and a release (or the press alone: a key held down) of a key
    // named as X names it ("Down", "Return", "f").
    void Send(::Window w, const std::string& keyName, bool release = true) {
        if (display == nullptr) {
            return;
        }
        XKeyEvent key{};
        key.display = display;
        key.window = w;
        key.root = DefaultRootWindow(display);
        key.keycode = XKeysymToKeycode(display, XStringToKeysym(keyName.c_str()));
        key.same_screen = True;
        for (const int type : {KeyPress, KeyRelease}) {
            if (type == KeyRelease && !release) {
                break;
            }
            // A release and a press of one key close together look like key
            // repeat, which the window drops: the events are spaced in time.
            key.time = eventTime += 100;
            key.type = type;
            XEvent event{};
            event.xkey = key;
            XSendEvent(display, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        // A window that went away meanwhile is no fault here: the sync makes
        // its error arrive now, where it is ignored.
        XSync(display, False);
    }

    // Several keys, one after another, named as for Send and split by spaces.
    void Type(::Window w, const std::string& keyNames) {
        std::istringstream names(keyNames);
        std::string name;
        while (names >> name) {
            Send(w, name);
        }
    }

  private:
    // Errors on this connection are ignored; others go where they went before.
    static Display*& own() {
        static Display* connection = nullptr;
        return connection;
    }
    static XErrorHandler& previous() {
        static XErrorHandler handler = nullptr;
        return handler;
    }
    static int IgnoreOwnErrors(Display* from, XErrorEvent* error) {
        if (from == own() || previous() == nullptr) {
            return 0;
        }
        return previous()(from, error);
    }

    Display* display = nullptr;
    Time eventTime = 1000;
};
