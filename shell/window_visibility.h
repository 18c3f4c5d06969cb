#pragma once

// Whether the window can be seen at all. A minimised window is unmapped, and a
// window wholly covered by others shows none of its pixels: drawing either
// would only spend the machine. Watched on the display connection the program
// holds, with an event mask of its own on the window (the X server keeps one
// per client), so the window library's own events are left as they are.
class WindowVisibility {
  public:
    // Starts watching the window with this X handle (again after the window
    // was re-created); `display` is an Xlib Display, or null to watch nothing.
    void Watch(void* display, unsigned long handle);
    // Takes the notifications that have arrived, without waiting for any;
    // true while some of the window may be seen (and when nothing is watched).
    bool Shown();

  private:
    void* display = nullptr;
    unsigned long watched = 0;
    bool mapped = true;
    bool covered = false;
};
