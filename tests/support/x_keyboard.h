// Key presses and mouse buttons sent straight to one X window, as a keyboard
// and a mouse would deliver them.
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
    // named as X names it ("Down", "Return", "f"), with the modifiers of
    // `state` (ControlMask, ShiftMask) held.
    void Send(::Window w, const std::string& keyName, bool release = true, unsigned state = 0) {
        if (display == nullptr) {
            return;
        }
        XKeyEvent key{};
        key.display = display;
        key.window = w;
        key.root = DefaultRootWindow(display);
        key.keycode = XKeysymToKeycode(display, XStringToKeysym(keyName.c_str()));
        key.same_screen = True;
        key.state = state;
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

    // Mouse events, sent the same way: a button pressed at (x, y) in the
    // window, the pointer moved there (with the button held), released there.
    void Press(::Window w, int x, int y, unsigned button = Button1) {
        SendButton(w, ButtonPress, x, y, button, 0);
    }
    void Move(::Window w, int x, int y, unsigned heldButtonMask = Button1Mask) {
        if (display == nullptr) {
            return;
        }
        XMotionEvent motion{};
        motion.type = MotionNotify;
        motion.display = display;
        motion.window = w;
        motion.root = DefaultRootWindow(display);
        motion.x = x;
        motion.y = y;
        motion.state = heldButtonMask;
        motion.same_screen = True;
        motion.time = eventTime += 100;
        XEvent event{};
        event.xmotion = motion;
        XSendEvent(display, w, True, PointerMotionMask | ButtonMotionMask, &event);
        XSync(display, False);
    }
    void Release(::Window w, int x, int y, unsigned button = Button1) {
        SendButton(w, ButtonRelease, x, y, button, Button1Mask << (button - Button1));
    }
    // What a window manager sends when the window's close button is clicked.
    void Close(::Window w) {
        if (display == nullptr) {
            return;
        }
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, w, False, NoEventMask, &event);
        XSync(display, False);
    }
    // A press, a few steps of motion and a release: a drag from one point to another.
    void Drag(::Window w, int x0, int y0, int x1, int y1) {
        Press(w, x0, y0);
        constexpr int kSteps = 5;
        for (int i = 1; i <= kSteps; ++i) {
            Move(w, x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
        }
        Release(w, x1, y1);
    }

  private:
    void SendButton(::Window w, int type, int x, int y, unsigned button, unsigned state) {
        if (display == nullptr) {
            return;
        }
        XButtonEvent press{};
        press.type = type;
        press.display = display;
        press.window = w;
        press.root = DefaultRootWindow(display);
        press.x = x;
        press.y = y;
        press.button = button;
        press.state = state;
        press.same_screen = True;
        press.time = eventTime += 100;
        XEvent event{};
        event.xbutton = press;
        XSendEvent(display, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
        XSync(display, False);
    }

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
