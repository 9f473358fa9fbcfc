/*
 * Replaces the process binding state and the system loader for tests. One static state holds the
 * binding and an optional file to open in place of the library's name. It also counts loads and
 * lookups, and reset never clears the counts, so tests compare them before and after a call.
 */
#include "DriverSeam.h"

#include <dlfcn.h>

#include <string>

#include "DriverSystem.h"

namespace {

struct SeamState
{
    CardDriver::BindingState binding;
    std::string libraryFile;
    int loads = 0;
    int lookups = 0;
};

SeamState &state()
{
    static SeamState s;
    return s;
}

} // namespace

namespace CardDriver {

BindingState &ProcessBinding()
{
    return state().binding;
}

void *LoadLibraryA(const char *fileName)
{
    ++state().loads;
    const std::string &file = state().libraryFile;
    // An empty file name falls back to the name the binding asks for.
    return dlopen(file.empty() ? fileName : file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void *GetProcAddress(void *library, const char *name)
{
    ++state().lookups;
    return dlsym(library, name);
}

} // namespace CardDriver

namespace DriverSeam {

void reset(const char *libraryFile)
{
    state().binding = {};
    state().libraryFile = libraryFile ? libraryFile : "";
}

int loads()
{
    return state().loads;
}

int lookups()
{
    return state().lookups;
}

} // namespace DriverSeam
