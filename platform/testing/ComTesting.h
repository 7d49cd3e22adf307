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

}   // namespace plat::testing
