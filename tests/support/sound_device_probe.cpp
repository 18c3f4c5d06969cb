// Preloaded into a program under test (LD_PRELOAD): says, as the program opens
// its sound device, which outputs OpenAL Soft was left to choose from then
// (ALSOFT_DRIVERS; "any" when unset), and opens it as asked.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" void* alcOpenDevice(const char* name) {
    using Open = void* (*)(const char*);
    static const Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "alcOpenDevice"));
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    std::fprintf(stderr, "sound device opened; drivers: %s\n",
                 drivers != nullptr ? drivers : "any");
    return open != nullptr ? open(name) : nullptr;
}
