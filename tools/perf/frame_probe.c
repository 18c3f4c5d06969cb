// Frame probe for the perf tool, loaded with LD_PRELOAD into any GL program:
// after every buffer swap it appends one line
//   MONOTONIC_SECONDS PROCESS_CPU_SECONDS RESIDENT_KIB
// to the file that $GLORBLE_FRAME_LOG names (nothing without it). Each line
// is one write() to a file opened for appending, so a program ended by a
// signal loses no frame it showed.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFunction)(void*, unsigned long);

static int logFd = -2;  // -2: not opened yet, -1: no log
static int statmFd = -1;
static long pageKib = 4;

static void OpenLog(void) {
    const char* path = getenv("GLORBLE_FRAME_LOG");
    logFd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    statmFd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    pageKib = sysconf(_SC_PAGESIZE) / 1024;
}

static double Seconds(clockid_t clock) {
    struct timespec ts;
    clock_gettime(clock, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

// Resident pages are the second figure of /proc/self/statm.
static long ResidentKib(void) {
    char text[128];
    const ssize_t got = statmFd >= 0 ? pread(statmFd, text, sizeof text - 1, 0) : -1;
    if (got <= 0) {
        return -1;
    }
    text[got] = '\0';
    long size = 0;
    long resident = 0;
    if (sscanf(text, "%ld %ld", &size, &resident) != 2) {
        return -1;
    }
    return resident * pageKib;
}

static void LogFrame(void) {
    if (logFd == -2) {
        OpenLog();
    }
    if (logFd < 0) {
        return;
    }
    // The swap has returned: the frame is shown, and its work is all counted.
    const double now = Seconds(CLOCK_MONOTONIC);
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    char line[96];
    const int length = snprintf(line, sizeof line, "%.6f %.6f %ld\n", now, cpu, ResidentKib());
    if (length > 0 && write(logFd, line, (size_t)length) < 0) {
        logFd = -1;
    }
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static SwapFunction real = NULL;
    if (real == NULL) {
        // ISO C has no cast from an object pointer to a function pointer.
        void* found = dlsym(RTLD_NEXT, "glXSwapBuffers");
        memcpy(&real, &found, sizeof real);
    }
    real(display, drawable);
    LogFrame();
}
