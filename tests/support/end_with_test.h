// A program a test starts as a child ends with the test. A test that dies
// (a crash, Xlib's exit on an X error) would otherwise leave its game or
// editor running, holding CTest's output pipe open, and the run would wait
// for it for ever.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

// Called in the child between fork and exec; `test` is the parent's pid,
// taken before the fork.
inline void EndWithTheTest(pid_t test) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != test) {
        _exit(127);  // the test was gone before the line above
    }
}
