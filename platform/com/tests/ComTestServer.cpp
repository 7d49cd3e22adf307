// An in-process server for the tests of the component runtime: one class with a method for every
// argument and result kind, registered under the ProgID "ComTest.Server.1".
#include "platform/base/Path.h"
#include "platform/com/Automation.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"

#include <stdexcept>

namespace {

constexpr CLSID kClsid = plat::com::guid("{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5F}");
constexpr IID kIid = plat::com::guid("{6D2C1F41-2B7A-4E51-9C3D-0A1B2C3D4E5F}");
constexpr char16_t kProgId[] = u"ComTest.Server.1";

class CComTest : public plat::com::DispatchObject {
public:
    CComTest() : DispatchObject(dispatchMap(), this, kIid) {}

    LONG Add(LONG a, LONG b)
    {
        m_total += a + b;
        return a + b;
    }
    LONG Total() { return m_total; }
    void Reset() { m_total = 0; }
    LONG Twice(SHORT s) { return 2 * s; }
    BSTR Concat(LPCSTR a, const std::string& b) { return plat::com::allocBstrUtf8(std::string(a) + b); }
    LONG WideLength(BSTR s) { return static_cast<LONG>(SysStringLen(s)); }
    LONG FirstChar(const OLECHAR* s) { return s[0]; }
    // Doubles the number and brackets the text, returning the number it was given.
    LONG Exchange(LONG* value, BSTR* text)
    {
        LONG old = *value;
        *value = old * 2;
        std::u16string s = u"[" + std::u16string(plat::com::bstrView(*text)) + u"]";
        SysFreeString(*text);
        *text = plat::com::allocBstr(s);
        return old;
    }
    // Calls the sink's Notify(value, &reply) and answers what the sink stored in reply.
    LONG CallBack(IDispatch* sink, LONG value)
    {
        if (!sink) return -1;
        LONG reply = 0;
        plat::com::Variant result;
        HRESULT hr = plat::com::invokeByName(sink, u"Notify", {value, &reply}, &result);
        return FAILED(hr) ? -2 : reply;
    }
    LONG ObjectCount() { return plat::com::ModuleLock::count(); }
    LONG Fail() { throw std::runtime_error("deliberate failure"); }

    static std::span<const plat::com::DispatchEntry> dispatchMap();

private:
    LONG m_total = 0;
};

const plat::com::DispatchEntry kTable[] = {
    POS_DISP_FUNCTION(CComTest, Add, 1),         POS_DISP_FUNCTION(CComTest, Total, 2),
    POS_DISP_FUNCTION(CComTest, Reset, 3),       POS_DISP_FUNCTION(CComTest, Twice, 4),
    POS_DISP_FUNCTION(CComTest, Concat, 5),      POS_DISP_FUNCTION(CComTest, WideLength, 6),
    POS_DISP_FUNCTION(CComTest, Exchange, 7),    POS_DISP_FUNCTION(CComTest, CallBack, 8),
    POS_DISP_FUNCTION(CComTest, ObjectCount, 9), POS_DISP_FUNCTION(CComTest, Fail, 10),
    POS_DISP_FUNCTION(CComTest, FirstChar, 11),
};

std::span<const plat::com::DispatchEntry> CComTest::dispatchMap() { return kTable; }

plat::com::ClassFactory<CComTest> g_factory;
const plat::com::ClassEntry kClasses[] = {{&kClsid, &g_factory}};

}   // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv)
{
    return plat::com::getClassObject(kClasses, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return plat::com::ModuleLock::canUnloadNow(); }

STDAPI DllRegisterServer()
{
    plat::com::InprocServerEntry e;
    e.clsid = kClsid;
    e.progId = kProgId;
    e.description = u"Component runtime test server";
    e.modulePath = plat::modulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    return plat::com::registerInprocServer(e);
}

STDAPI DllUnregisterServer() { return plat::com::unregisterInprocServer(kClsid, kProgId); }
