// Calling an object through IDispatch: by name or by dispatch id, arguments in their natural
// order (they are reversed for Invoke here), strings passed as BSTR copies that live for the call,
// by-reference arguments pointing at the caller's variables.
//
//   LONG data = 5; BSTR text = nullptr;
//   Variant r;
//   HRESULT hr = plat::com::invokeByName(so, u"DirectIO", {1, &data, &text}, &r);
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::com {

class CallArg {
public:
    CallArg(LONG value) : m_v(value) {}
    CallArg(std::u16string_view text) : m_v(text) {}
    // Up to the first zero; a BSTR that may hold zeros goes through bstr().
    CallArg(const char16_t* text) : m_v(std::u16string_view(text ? text : u"")) {}
    CallArg(IDispatch* object) : m_v(object) {}
    CallArg(LONG* target) : m_v(Variant::byRef(target)) {}
    CallArg(BSTR* target) : m_v(Variant::byRef(target)) {}
    CallArg(const VARIANT& value);
    // A copy of a BSTR with its whole length (zeros included); null stays null.
    static CallArg bstr(BSTR text);
    static CallArg utf8(std::string_view text);

    const VARIANT& variant() const { return m_v; }

private:
    CallArg() = default;
    Variant m_v;
};

// The dispatch id of a name (locale LOCALE_SYSTEM_DEFAULT).
HRESULT getDispatchId(IDispatch* object, std::u16string_view name, DISPID* id);
// result may be null; it is cleared before the call. argErr receives the callee's index of a bad
// argument counted from the first argument as given here.
HRESULT invoke(IDispatch* object, DISPID id, std::span<const CallArg> args, VARIANT* result,
               WORD flags = DISPATCH_METHOD, UINT* argErr = nullptr);
HRESULT invoke(IDispatch* object, DISPID id, std::initializer_list<CallArg> args, VARIANT* result,
               WORD flags = DISPATCH_METHOD, UINT* argErr = nullptr);
HRESULT invokeByName(IDispatch* object, std::u16string_view name, std::span<const CallArg> args,
                     VARIANT* result, WORD flags = DISPATCH_METHOD, UINT* argErr = nullptr);
HRESULT invokeByName(IDispatch* object, std::u16string_view name, std::initializer_list<CallArg> args,
                     VARIANT* result, WORD flags = DISPATCH_METHOD, UINT* argErr = nullptr);

// "0x80020006 (DISP_E_UNKNOWNNAME)" for the codes of this library, "0x...." for others.
std::string describeHresult(HRESULT hr);

}   // namespace plat::com
