#include "outside/IoCoreCommon/ValueControl.h"

#include "outside/IoCoreCommon/PortCodes.h"
#include "outside/IoCoreCommon/ValueStore.h"

#include <cstring>

namespace iocore {

LONG valueStoreControl(const std::string& linkKey, TextUnit unit, DWORD code, const char16_t* name,
                       DWORD nameSize, void* value, DWORD valueSize, DWORD* returned)
{
    if (returned) *returned = 0;
    auto key = ValueStore::nameOf(name, nameSize);
    if (linkKey.empty() || !key) return ERROR_INVALID_PARAMETER;
    const size_t unitSize = unit == TextUnit::Utf16 ? 2 : 1;
    ValueStore store(linkKey);
    switch (code) {
    case IoSetNumber: {
        if (!value || valueSize < 4) return ERROR_INVALID_PARAMETER;
        DWORD v = 0;
        std::memcpy(&v, value, 4);
        return store.setNumber(*key, v) ? 0 : ERROR_ACCESS_DENIED;
    }
    case IoSetText: {
        if (!value && valueSize) return ERROR_INVALID_PARAMETER;
        std::string bytes(static_cast<const char*>(value), static_cast<size_t>(valueSize) * unitSize);
        return store.setBytes(*key, bytes) ? 0 : ERROR_ACCESS_DENIED;
    }
    case IoGetNumber: {
        auto v = store.number(*key);
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (!value || valueSize < 4) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(value, &*v, 4);
        if (returned) *returned = 4;
        return 0;
    }
    case IoGetText: {
        auto b = store.bytes(*key);
        if (!b) return ERROR_FILE_NOT_FOUND;
        size_t units = b->size() / unitSize;
        if (returned) *returned = static_cast<DWORD>(units);
        if (!value || valueSize < units) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(value, b->data(), units * unitSize);
        if (unit == TextUnit::Utf16 && valueSize > units) static_cast<char16_t*>(value)[units] = u'\0';
        return 0;
    }
    case IoSetBytes: {
        if (!value && valueSize) return ERROR_INVALID_PARAMETER;
        return store.setBytes(*key, std::string(static_cast<const char*>(value), valueSize)) ? 0
                                                                                              : ERROR_ACCESS_DENIED;
    }
    case IoGetBytes: {
        auto b = store.bytes(*key);
        if (!b) return ERROR_FILE_NOT_FOUND;
        if (returned) *returned = static_cast<DWORD>(b->size());
        if (!value || valueSize < b->size()) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(value, b->data(), b->size());
        return 0;
    }
    default: return ERROR_INVALID_FUNCTION;
    }
}

}   // namespace iocore
