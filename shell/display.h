#pragma once

#include <string>

// A connection to the X display, tried a few times over about a second: an X
// server refuses connections while it resets (as it does when its last client
// leaves) and now and then under load. With no DISPLAY set there is nothing to
// wait for. The program holds it for its whole run: a server that has lost its
// last client resets, and drops any connection that arrives meanwhile, so a
// moment with none of ours open would let SFML's next one (the window's, the
// desktop mode's, a window re-created by F) fail.
class DisplayConnection {
  public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    bool Open() const { return display != nullptr; }
    // The Xlib Display, for watching the game's window on it; null when not open.
    void* Native() const { return display; }

  private:
    void* display = nullptr;  // an Xlib Display
};

// The line a program prints when it cannot reach the display.
std::string NoDisplayMessage(const std::string& program);

// Errors of the X server turned from an exit into a record: a window destroyed
// under the program (a crashing window manager, `xdotool windowclose`) makes
// its next requests fail with BadWindow, which Xlib's own handler answers by
// printing "X Error" and ending the process. Once this is called, such
// errors (and every error after them) set WindowLost() instead, and the
// program ends in its own way, its work saved; other errors go where they
// went before.
void CatchWindowLoss();
bool WindowLost();
