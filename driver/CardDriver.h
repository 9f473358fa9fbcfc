#pragma once

#include <cstdint>

#include <optional>

// Binding of the card maker's driver library, loaded at run time by its bare
// file name and never linked. Its exports are bound by exact name into one
// slot each; a slot stays empty when its export is missing, so callers must
// check a slot before calling through it.
namespace CardDriver {

// The 33 entry points, in the order they are bound.
#define CARD_DRIVER_ENTRY_POINTS(X)                                                \
    X(GetNumCards) X(QueryCardInfo) X(QueryBARBase) X(WaitForIRQ) X(COSWaitForIRQ) \
    X(WDGHandleIRQ) X(AbortRequest) X(CloseCard) X(WDGInit) X(WDGSetTimeout)       \
    X(WDGSetResetDuration) X(WDGPet) X(WDGReadTemp) X(WDGReadStatus) X(WDGStart)   \
    X(WDGStop) X(EmergencyReboot) X(InPortB) X(OutPortB) X(InPort) X(OutPort)      \
    X(InPortL) X(OutPortL) X(InPortDWord) X(OutPortDWord) X(RelInPortB)            \
    X(RelOutPortB) X(RelInPort) X(RelOutPort) X(RelInPortL) X(RelOutPortL)         \
    X(RelInPortDWord) X(RelOutPortDWord)

constexpr const char *LibraryName = "NORVELDRV.dll";
constexpr int EntryPointCount = 33;

// GetNumCards takes nothing and returns the number of installed cards.
using TGetNumCards = std::int32_t (*)();
// The signatures of the other entry points are the library's business; they
// are held untyped and never called by this program.
using TEntryPoint = void (*)();

// Loads the library and binds all entry points, unless an earlier call bound
// them all. Silent on failure: a missing library or export leaves slots empty.
// The library is never released.
void LoadDriverLibrary();

// True once one call found all 33 entry points; final for the process.
bool DriverBound();

// Typed slot accessors, one per entry point; null while unbound.
TGetNumCards GetNumCards();
#define CARD_DRIVER_DECLARE_SLOT(name) TEntryPoint name##Slot();
CARD_DRIVER_ENTRY_POINTS(CARD_DRIVER_DECLARE_SLOT)
#undef CARD_DRIVER_DECLARE_SLOT

// Slot by binding order (0-based) and the export name it is bound to.
void *EntryPoint(int index);
const char *EntryPointName(int index);
int BoundEntryPointCount();

// Calls GetNumCards when its slot is bound; nullopt when it is empty.
std::optional<std::int32_t> CallGetNumCards();

} // namespace CardDriver
