#include "CardDriver.h"

#include <dlfcn.h>

#include <array>
#include <string>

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

struct Binding
{
    bool bound = false;
    std::array<void *, EntryPointCount> slots{};
    std::string libraryName = LibraryName;
    int loads = 0;
    int lookups = 0;
};

Binding &binding()
{
    static Binding state;
    return state;
}

template<typename Fn>
Fn slotAs(int index)
{
    return reinterpret_cast<Fn>(binding().slots[index]);
}

} // namespace

void LoadDriverLibrary()
{
    Binding &b = binding();
    if (b.bound)
        return;
    // A bare name lets the loader search its usual path; a library already
    // loaded by an earlier partial bind is handed back and counted once more.
    void *library = dlopen(b.libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    ++b.loads;
    if (!library)
        return;
    int found = 0;
    for (int i = 0; i < EntryPointCount; ++i) {
        b.slots[i] = dlsym(library, entryPointNames[i]);
        ++b.lookups;
        if (b.slots[i])
            ++found;
    }
    b.bound = found == EntryPointCount;
}

bool DriverBound()
{
    return binding().bound;
}

TGetNumCards GetNumCards()
{
    return slotAs<TGetNumCards>(GetNumCardsIndex);
}

#define CARD_DRIVER_DEFINE_SLOT(name) \
    TEntryPoint name##Slot() { return slotAs<TEntryPoint>(name##Index); }
CARD_DRIVER_ENTRY_POINTS(CARD_DRIVER_DEFINE_SLOT)
#undef CARD_DRIVER_DEFINE_SLOT

void *EntryPoint(int index)
{
    if (index < 0 || index >= EntryPointCount)
        return nullptr;
    return binding().slots[index];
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
    for (void *slot : binding().slots)
        count += slot ? 1 : 0;
    return count;
}

std::optional<std::int32_t> CallGetNumCards()
{
    if (TGetNumCards getNumCards = GetNumCards())
        return getNumCards();
    return std::nullopt;
}

int LoadCountForTests()
{
    return binding().loads;
}

int LookupCountForTests()
{
    return binding().lookups;
}

void ResetBindingForTests(const char *libraryName)
{
    Binding &b = binding();
    b.bound = false;
    b.slots.fill(nullptr);
    b.libraryName = libraryName ? libraryName : LibraryName;
}

} // namespace CardDriver
