/*
 * Forks an Xvfb child and waits on a pipe until it reports its display number, then puts that
 * number in DISPLAY. Call it before anything opens a display, since only later lookups see the new
 * value.
 */
#include "tools/replay/stand_in_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace replay {

bool StartStandInDisplay(std::string* error) {
    int ready[2];
    if (pipe(ready) != 0) {
        *error = "cannot start a stand-in display";
        return false;
    }
    pid_t server = fork();
    if (server == 0) {
        // The server goes with the tool.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(ready[1]);
        // -displayfd: the server takes a free number and writes it once it
        // accepts connections.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x200x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    // With the parent's write end left open, the read below would never see end of file if the
    // child died without reporting.
    close(ready[1]);
    std::string number;
    char c = 0;
    while (server > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (server < 0 || number.empty()) {
        if (server > 0) {
            waitpid(server, nullptr, 0);
        }
        *error =
            "no display to load pictures with, and no Xvfb to stand in for one "
            "(install xvfb, or set DISPLAY)";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

}  // namespace replay
