#include "outside/IoCoreCommon/TraceWriter.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/com/Bstr.h"

namespace iocore {

TraceWriter::TraceWriter(const std::u16string& deviceKey) : m_prefix("T " + plat::toUtf8(deviceKey) + " ") {}

void TraceWriter::method(const char* name, const BYTE* typeCodes, va_list args) const
{
    if (!plat::traceEnabled()) return;
    std::string line = m_prefix + (name ? name : "?") + "(";
    for (const BYTE* c = typeCodes; c && *c; ++c) {
        if (c != typeCodes) line += ", ";
        switch (*c) {
        case 0x03: line += std::to_string(va_arg(args, LONG)); break;
        case 0x0E: {
            const char* s = va_arg(args, const char*);
            line += "\"" + std::string(s ? s : "") + "\"";
            break;
        }
        case 0x09: line += plat::format("%p", va_arg(args, void*)); break;
        case 0x43: {
            LONG* p = va_arg(args, LONG*);
            line += p ? std::to_string(*p) : "null";
            break;
        }
        case 0x48: {
            BSTR* p = va_arg(args, BSTR*);
            line += (p && *p) ? "\"" + plat::toUtf8(plat::com::bstrView(*p)) + "\"" : "null";
            break;
        }
        default:
            line += "?";
            (void)va_arg(args, void*);
            break;
        }
    }
    plat::trace(line + ")");
}

void TraceWriter::result(LONG result, LONG extended) const
{
    if (plat::traceEnabled()) plat::trace(m_prefix + plat::format("result %d extended %d", result, extended));
}
void TraceWriter::getProp(const char* name, LONG value) const
{
    if (plat::traceEnabled()) plat::trace(m_prefix + plat::format("get %s = %d", name ? name : "?", value));
}
void TraceWriter::getProp(const char* name, const std::u16string& value) const
{
    if (plat::traceEnabled())
        plat::trace(m_prefix + "get " + (name ? name : "?") + " = \"" + plat::toUtf8(value) + "\"");
}
void TraceWriter::setProp(const char* name, LONG value) const
{
    if (plat::traceEnabled()) plat::trace(m_prefix + plat::format("set %s = %d", name ? name : "?", value));
}
void TraceWriter::setProp(const char* name, const std::u16string& value) const
{
    if (plat::traceEnabled())
        plat::trace(m_prefix + "set " + (name ? name : "?") + " = \"" + plat::toUtf8(value) + "\"");
}

}   // namespace iocore
