#pragma once

#include <string>

// A connection to the X display, tried a few times over about a second: an X
// server refuses connections while it resets (as it does when its last client
// leaves) and now and then under load. With no DISPLAY set there is nothing to
// wait for. Held open while the window is built, so that closing it cannot
// make the server reset under SFML's own connection.
class DisplayConnection {
  public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    bool Open() const { return display != nullptr; }

  private:
    void* display = nullptr;  // an Xlib Display
};

// The line a program prints when it cannot reach the display.
std::string NoDisplayMessage(const std::string& program);
