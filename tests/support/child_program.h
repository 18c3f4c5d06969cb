#pragma once

// A program of ours that a window test starts as a child process and that
// ends with the test (see end_with_test.h); a child still running when the
// object goes is killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/end_with_test.h"

class ChildProgram {
  public:
    ChildProgram() = default;
    ~ChildProgram() { Kill(); }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Starts `program` with `args`, in `folder` when one is given, silent
    // unless ALSOFT_DRIVERS says otherwise, its error output written to the
    // file `errors` when one is given. Its argv[0] is `name`, which becomes its
    // windows' class name: a name of the test's own tells them apart from other
    // tests' windows on the display. False if it cannot fork.
    bool Start(const std::string& program, const std::string& name,
               const std::vector<std::string>& args, const std::string& folder = "",
               const std::string& errors = "") {
        std::vector<char*> argv{const_cast<char*>(name.c_str())};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        const pid_t test = getpid();
        pid = fork();
        if (pid == 0) {
            EndWithTheTest(test);
            setenv("ALSOFT_DRIVERS", "null", 0);
            if (!errors.empty()) {
                const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(fd, 2);
            }
            if (folder.empty() || chdir(folder.c_str()) == 0) {
                execv(program.c_str(), argv.data());
            }
            _exit(127);
        }
        return pid > 0;
    }

    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }

    // Its exit code once it has ended by itself (128 + the signal, when one
    // ended it), or -1 if it has not within `seconds`.
    int WaitForExit(double seconds) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (pid > 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() >= end) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // Ends it now, if it is still running.
    void Kill() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

  private:
    pid_t pid = -1;
};
