#pragma once

#include <array>

#include "CardDriver.h"

// What the binding needs from the process: its one binding state and the
// system's operations that load a library by file name and look up an
// export by name. They live in a source file of their own, so that a
// program linking the binding can bring its own (the tests bring a loader
// that counts its calls and a state they can empty).
namespace CardDriver {

struct BindingState
{
    bool bound = false;
    std::array<void *, EntryPointCount> slots{};
};

// The process's binding state, empty at start.
BindingState &ProcessBinding();

// A handle of the loaded library, or null when it cannot be loaded.
void *LoadLibraryA(const char *fileName);
// The address of the export, or null when the library has none by that name.
void *GetProcAddress(void *library, const char *name);

} // namespace CardDriver
