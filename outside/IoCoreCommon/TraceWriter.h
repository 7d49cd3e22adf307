// Trace lines of a service object, written to the platform trace sink: "T <device key> ...". Only
// the arguments the caller passes are shown; strings as their text, pointers as their target.
#pragma once

#include "platform/base/Types.h"

#include <cstdarg>
#include <string>

namespace iocore {

class TraceWriter {
public:
    explicit TraceWriter(const std::u16string& deviceKey);
    // typeCodes: one code per argument (0x03 long, 0x0E narrow string, 0x09 IDispatch*, 0x43 long*,
    // 0x48 BSTR*), zero-terminated.
    void method(const char* name, const BYTE* typeCodes, va_list args) const;
    void result(LONG result, LONG extended) const;
    void getProp(const char* name, LONG value) const;
    void getProp(const char* name, const std::u16string& value) const;
    void setProp(const char* name, LONG value) const;
    void setProp(const char* name, const std::u16string& value) const;

private:
    std::string m_prefix;
};

}   // namespace iocore
