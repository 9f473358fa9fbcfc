#include "DriverSystem.h"

#include <dlfcn.h>

namespace CardDriver {

BindingState &ProcessBinding()
{
    static BindingState state;
    return state;
}

void *LoadLibraryA(const char *fileName)
{
    // A bare name lets the loader search its usual path; a library already
    // loaded is handed back again.
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void *GetProcAddress(void *library, const char *name)
{
    return dlsym(library, name);
}

} // namespace CardDriver
