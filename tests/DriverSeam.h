#pragma once

// The test programs that link tests/DriverSeam.cpp bring their own process
// binding state and library loader for the card driver binding
// (driver/DriverSystem.h): the real loader, counted, and a state they can
// empty between cases.
namespace DriverSeam {

// Empties the binding as at program start (a library once loaded stays
// loaded, as it always does) and names the file that loading the driver
// library opens from now on; null keeps the library's own name.
void reset(const char *libraryFile = nullptr);

// Library loads and export lookups since the program started.
int loads();
int lookups();

} // namespace DriverSeam
