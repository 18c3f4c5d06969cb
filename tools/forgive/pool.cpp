/*
 * Spreads lines of work over child processes that run this same program, and gathers one answer
 * line for each. A worker holds one job at a time and gets the next when it answers, so quick
 * workers take more. Answers come in any order but are stored at their job's index. The first
 * failure ends the whole batch, and the workers are stopped and waited for on either path.
 */
#include "tools/forgive/pool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace forgive {

namespace {

struct Worker {
    pid_t pid = -1;
    int jobs = -1;     // we write job lines here
    int results = -1;  // and read result lines here
    // Bytes read but not yet ended by a newline, since a read may stop in the middle of a line.
    std::string pending;
    int job = -1;  // the job in hand, -1: idle
};

bool Start(const std::vector<std::string>& args, Worker* worker, std::string* error) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The pointers borrow the strings in `args`, which must live until the exec. Building the list
    // before the fork leaves the child nothing to allocate.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // Jobs on standard input, results on their own descriptor: whatever
        // the game prints on standard output cannot be taken for a result.
        dup2(in[0], 0);
        dup2(out[1], kResultDescriptor);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
        }
        // The child also inherits our ends of the earlier workers' pipes. If it kept them, closing
        // a job pipe in Stop would not give that worker its end of input, and waitpid would hang.
        for (int fd = kResultDescriptor + 1; fd < 1024; ++fd) {
            close(fd);
        }
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // Holding on to the child's write end would keep the result pipe open after the worker's
    // death, and read would never report its end.
    close(in[0]);
    close(out[1]);
    worker->pid = pid;
    worker->jobs = in[1];
    worker->results = out[0];
    return true;
}

bool Send(Worker& worker, int job, const std::string& line) {
    const std::string text = line + "\n";
    // Set before the write, so that if the worker has already died, the error raised at the end of
    // its results names this job.
    worker.job = job;
    return write(worker.jobs, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// `abandon`: the results are no longer wanted, so jobs in hand are not waited for.
void Stop(std::vector<Worker>& workers, bool abandon) {
    for (Worker& worker : workers) {
        if (worker.jobs >= 0) {
            close(worker.jobs);  // end of input: the worker leaves
        }
        // Idle workers leave by themselves at the end of input; only those in the middle of a job
        // need the signal.
        if (abandon && worker.pid > 0 && worker.job >= 0) {
            kill(worker.pid, SIGTERM);
        }
    }
    for (Worker& worker : workers) {
        if (worker.results >= 0) {
            close(worker.results);
        }
        if (worker.pid > 0) {
            int status = 0;
            waitpid(worker.pid, &status, 0);
        }
    }
}

}  // namespace

bool RunJobs(const std::vector<std::string>& workerArgs, int workers,
             const std::vector<std::string>& jobs, std::vector<std::string>* results,
             std::string* error) {
    results->assign(jobs.size(), std::string());
    if (jobs.empty()) {
        return true;
    }
    // A worker that dies must not take the whole tool with it on the next write.
    std::signal(SIGPIPE, SIG_IGN);
    // At least one worker and no more than there are jobs: 8 workers for 3 jobs start 3. This also
    // keeps `next` in range in the starting loop.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), jobs.size());
    std::vector<Worker> pool(count);
    std::size_t next = 0;
    std::size_t done = 0;
    bool ok = true;
    for (Worker& worker : pool) {
        if (!Start(workerArgs, &worker, error)) {
            ok = false;
            break;
        }
        Send(worker, static_cast<int>(next), jobs[next]);
        ++next;
    }
    while (ok && done < jobs.size()) {
        // Rebuilt in pool order, so fds[i] always belongs to pool[i].
        std::vector<pollfd> fds;
        for (const Worker& worker : pool) {
            fds.push_back({worker.results, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = std::string("poll: ") + std::strerror(errno);
            ok = false;
            break;
        }
        for (std::size_t i = 0; i < pool.size() && ok; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            Worker& worker = pool[i];
            char buffer[4096];
            const ssize_t got = read(worker.results, buffer, sizeof buffer);
            // Workers stay until Stop closes their input, so an end of file here is a failure,
            // even from an idle one.
            if (got <= 0) {
                *error = "a worker ended during job: " +
                         (worker.job >= 0 ? jobs[static_cast<std::size_t>(worker.job)] : "none");
                ok = false;
                break;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t eol; (eol = worker.pending.find('\n')) != std::string::npos;) {
                // A line from a worker with no job in hand is dropped and not counted.
                if (worker.job >= 0) {
                    (*results)[static_cast<std::size_t>(worker.job)] =
                        worker.pending.substr(0, eol);
                    ++done;
                }
                worker.pending.erase(0, eol + 1);
                // Must come before Send, which puts the new job's index here; if no job is left,
                // the worker stays idle.
                worker.job = -1;
                if (next < jobs.size()) {
                    Send(worker, static_cast<int>(next), jobs[next]);
                    ++next;
                }
            }
        }
    }
    Stop(pool, !ok);
    return ok;
}

}  // namespace forgive
