// What the tests that drive a service object through the platform's COM share. Tests that use it
// link platform_com.
#pragma once

#include "platform/base/Strings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace plat::testing {

// The object a ProgID names, made in this process for IDispatch; each step is checked (a failed
// creation shows the runtime's reason). Callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void createByProgId(const char16_t* progId, plat::com::ComPtr<IDispatch>& object)
{
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.putVoid()), S_OK)
        << plat::com::lastCreateError();
}

// The number an object answers to a call by name through IDispatch; the call itself must succeed
// (a failure names the method) and a text answer counts as 0.
inline LONG dispatchNumber(IDispatch* object, const char16_t* name, std::initializer_list<plat::com::CallArg> args)
{
    plat::com::Variant r;
    EXPECT_EQ(plat::com::invokeByName(object, name, args, &r), S_OK) << plat::toUtf8(name);
    return r.vt == VT_BSTR ? 0 : r.asLong();
}

// Arguments for a dispatch entry by its argument type bytes: 0x03 a number (2), 0x0E a text
// ("data"), 0x43 and 0x48 the number and the text given by reference.
inline std::vector<plat::com::CallArg> argsFor(const char* types, LONG* byRefLong, BSTR* byRefText)
{
    std::vector<plat::com::CallArg> args;
    for (const char* t = types; *t; ++t) {
        switch (static_cast<unsigned char>(*t)) {
        case 0x03: args.emplace_back(LONG{2}); break;
        case 0x0E: args.emplace_back(std::u16string_view(u"data")); break;
        case 0x43: args.emplace_back(byRefLong); break;
        case 0x48: args.emplace_back(byRefText); break;
        }
    }
    return args;
}

}   // namespace plat::testing
