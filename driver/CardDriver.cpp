/*
 * Binds the driver library's exports into the process's slot table and hands them out. One
 * entry-point list macro generates both the name table and the index enum, so name i and slot i
 * follow the same order. LoadDriverLibrary fills the slots, and the accessors read them, giving
 * null for empty ones.
 */
#include "CardDriver.h"

#include <array>

#include "DriverSystem.h"

namespace CardDriver {
namespace {

#define CARD_DRIVER_NAME(name) #name,
constexpr std::array<const char *, EntryPointCount> entryPointNames = {
    CARD_DRIVER_ENTRY_POINTS(CARD_DRIVER_NAME)};
#undef CARD_DRIVER_NAME

enum EntryPointIndex {
#define CARD_DRIVER_INDEX(name) name##Index,
    CARD_DRIVER_ENTRY_POINTS(CARD_DRIVER_INDEX)
#undef CARD_DRIVER_INDEX
};

template<typename Fn>
Fn slotAs(int index)
{
    // An empty slot converts to a null function pointer.
    return reinterpret_cast<Fn>(ProcessBinding().slots[index]);
}

} // namespace

void LoadDriverLibrary()
{
    BindingState &b = ProcessBinding();
    // A full bind is final; after a partial one, each call loads the library and looks up every
    // name again.
    if (b.bound)
        return;
    // After a partial bind the system hands back the library already loaded.
    void *library = LoadLibraryA(LibraryName);
    // A failed load leaves the slots and bound as they were.
    if (!library)
        return;
    int found = 0;
    for (int i = 0; i < EntryPointCount; ++i) {
        // Every slot is overwritten, so an export missing this time empties a slot that an earlier
        // call filled.
        b.slots[i] = GetProcAddress(library, entryPointNames[i]);
        if (b.slots[i])
            ++found;
    }
    // Partial results keep their filled slots, which EntryPoint and BoundEntryPointCount still
    // report.
    b.bound = found == EntryPointCount;
}

bool DriverBound()
{
    return ProcessBinding().bound;
}

TGetNumCards GetNumCards()
{
    // Reads the slot whatever bound says, so it can be non-null after a partial bind.
    return slotAs<TGetNumCards>(GetNumCardsIndex);
}

#define CARD_DRIVER_DEFINE_SLOT(name) \
    TEntryPoint name##Slot() { return slotAs<TEntryPoint>(name##Index); }
CARD_DRIVER_ENTRY_POINTS(CARD_DRIVER_DEFINE_SLOT)
#undef CARD_DRIVER_DEFINE_SLOT

void *EntryPoint(int index)
{
    // Out-of-range indices give null instead of reading outside the array.
    if (index < 0 || index >= EntryPointCount)
        return nullptr;
    return ProcessBinding().slots[index];
}

const char *EntryPointName(int index)
{
    if (index < 0 || index >= EntryPointCount)
        return nullptr;
    return entryPointNames[index];
}

int BoundEntryPointCount()
{
    int count = 0;
    for (void *slot : ProcessBinding().slots)
        count += slot ? 1 : 0;
    return count;
}

std::optional<std::int32_t> CallGetNumCards()
{
    // The count is returned just as the driver gives it.
    if (TGetNumCards getNumCards = GetNumCards())
        return getNumCards();
    return std::nullopt;
}

} // namespace CardDriver
