// The named value store of a printer: numbers and byte strings by name (compared without regard to
// case), one store per physical printer shared by every object of either core in every process of
// the machine root. It lives in <private>/IoCore-values-<port>.dat (0600), each change read, made
// and written back atomically under a lock.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <optional>
#include <string>

namespace iocore {

class ValueStore {
public:
    explicit ValueStore(const std::string& linkKey);

    // The name the caller passes: UTF-16 with its terminator inside nameSize bytes; lower-cased.
    // nullopt when it is empty, unterminated or nameSize is odd.
    static std::optional<std::u16string> nameOf(const char16_t* name, DWORD nameSize);

    bool setNumber(const std::u16string& name, DWORD value);
    bool setBytes(const std::u16string& name, const std::string& bytes);
    // Reads the number (0 when unknown), changes it by change and writes it back, all under the
    // store's lock: a change of another object or process in between is not lost. The number
    // written, nullopt when the store could not be changed.
    std::optional<DWORD> changeNumber(const std::u16string& name, const std::function<DWORD(DWORD)>& change);
    // nullopt when the name is unknown or holds the other kind.
    std::optional<DWORD> number(const std::u16string& name) const;
    std::optional<std::string> bytes(const std::u16string& name) const;

private:
    bool store(const std::u16string& name, bool text, const std::string& bytes);
    std::optional<std::string> load(const std::u16string& name, bool text) const;
    std::string m_path, m_lockPath;
};

}   // namespace iocore
