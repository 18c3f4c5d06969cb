// Linked into a tool that plays no sound. The game's music and sounds are
// globals, and building the first of them opens the sound device, before main
// runs: without a device, OpenAL and SFML then print an error for every sound
// the tool's level updates touch (thousands for a reach). OpenAL Soft is
// pointed at its null output before any global is built, so the tool opens
// no device and stays quiet.
#include <cstdlib>

namespace {

struct NoSound {
    NoSound() { setenv("ALSOFT_DRIVERS", "null", 1); }
};

// Built before every global of default priority, in whatever file.
NoSound noSound __attribute__((init_priority(101)));

}  // namespace
