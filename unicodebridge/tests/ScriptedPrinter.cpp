// The scripted printer service object of the adapter's tests; see ScriptedPrinter.h.
#include "unicodebridge/tests/ScriptedPrinter.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/com/Automation.h"
#include "platform/com/Registration.h"
#include "platform/opos/OposConstants.h"

#include <atomic>
#include <string>

using unicodebridge::testing::PrinterScript;
using unicodebridge::testing::ScriptedCall;

namespace {

constexpr CLSID kClsid = plat::com::guid("{5D7C2E90-8B14-4A3F-9E06-C1B2A3D4E5F6}");
constexpr char16_t kProgId[] = u"BridgeTest.Printer.1";

const char16_t* const kNames[] = {
    u"COFreezeEvents", u"GetPropertyNumber", u"SetPropertyNumber", u"GetPropertyString", u"SetPropertyString",
    u"OpenService", u"CheckHealth", u"ClaimDevice", u"ClearOutput", u"CloseService", u"DirectIO",
    u"ReleaseDevice", u"BeginInsertion", u"BeginRemoval", u"CutPaper", u"EndInsertion", u"EndRemoval",
    u"PrintBarCode", u"PrintBitmap", u"PrintImmediate", u"PrintNormal", u"PrintTwoNormal", u"RotatePrint",
    u"SetBitmap", u"SetLogo", u"Close", u"Claim", u"Release", u"TransactionPrint", u"ValidateData",
    u"ChangePrintSide", u"MarkFeed", u"GetOpenResult", u"ResetStatistics", u"RetrieveStatistics",
    u"UpdateStatistics", u"CompareFirmwareVersion", u"UpdateFirmware", u"ClearPrintArea", u"PageModePrint",
    u"PrintMemoryBitmap", u"DrawRuledLine", u"CheckTALVOUnicodeFunction",
};

PrinterScript& script()
{
    static PrinterScript s;
    return s;
}

std::u16string render(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I4: return plat::toUtf16(std::to_string(v.lVal));
    case VT_BSTR: return std::u16string(plat::com::bstrView(v.bstrVal));
    case VT_BYREF | VT_I4: return u"&" + plat::toUtf16(std::to_string(*v.plVal));
    case VT_BYREF | VT_BSTR: return u"&" + std::u16string(plat::com::bstrView(*v.pbstrVal));
    case VT_DISPATCH: return v.pdispVal ? u"dispatch" : u"null";
    default: return u"?";
    }
}

LONG number(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : 0; }

class CScriptedPrinter final : public IDispatch {
public:
    CScriptedPrinter() { plat::com::ModuleLock::lock(); }
    ~CScriptedPrinter() { plat::com::ModuleLock::unlock(); }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG n = --m_refs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (count != 1) return DISP_E_UNKNOWNNAME;
        const std::u16string name = names[0];
        if (script().missing.count(name)) return DISP_E_UNKNOWNNAME;
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (name == kNames[i]) {
                ids[0] = static_cast<DISPID>(i);
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override
    {
        if (id < 0 || static_cast<size_t>(id) >= std::size(kNames)) return DISP_E_MEMBERNOTFOUND;
        PrinterScript& s = script();
        const std::u16string name = kNames[id];
        ScriptedCall call{name, {}, s.binaryConversion};
        std::vector<VARIANT*> args;
        for (UINT i = params ? params->cArgs : 0; i > 0; --i) args.push_back(&params->rgvarg[i - 1]);
        for (VARIANT* a : args) call.args.push_back(render(*a));
        s.calls.push_back(call);
        if (s.failing.count(name)) return DISP_E_EXCEPTION;
        LONG answer = 0;
        using namespace plat::opos;
        if (name == u"GetPropertyNumber") {
            const LONG index = number(*args.at(0));
            answer = index == PIDX_BinaryConversion ? s.binaryConversion
                   : index == PIDX_ResultCode       ? s.resultCode
                   : index == 8002                  ? s.characterSet
                                                    : 0;
        } else if (name == u"SetPropertyNumber") {
            const LONG index = number(*args.at(0));
            if (index == PIDX_BinaryConversion && !s.refuseBinaryConversion) {
                s.binaryConversion = number(*args.at(1));
                s.resultCode = 0;
            } else {
                s.resultCode = OPOS_E_ILLEGAL;
            }
        } else if (name == u"GetPropertyString") {
            if (result) {
                result->vt = VT_BSTR;
                result->bstrVal = plat::com::allocBstr(number(*args.at(0)) == 1008001 ? s.characterSetList : u"");
            }
            return S_OK;
        } else if (name == u"SetPropertyString") {
            return S_OK;
        } else if (name == u"OpenService") {
            answer = s.openServiceResult;
        } else if (name == u"GetOpenResult") {
            answer = s.openResult;
        } else if (name == u"CheckTALVOUnicodeFunction") {
            answer = s.unicodeAnswer;
        } else if (name == u"DirectIO" && number(*args.at(0)) == 5) {
            // Writes its answer back through the references.
            *args.at(1)->plVal = 77;
            SysFreeString(*args.at(2)->pbstrVal);
            *args.at(2)->pbstrVal = plat::com::allocBstr(u"back");
        }
        if (result) {
            result->vt = VT_I4;
            result->lVal = answer;
        }
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{1};
};

plat::com::ClassFactory<CScriptedPrinter> g_factory;
const plat::com::ClassEntry kClasses[] = {{&kClsid, &g_factory}};

}   // namespace

#define SCRIPTED_EXPORT extern "C" __attribute__((visibility("default")))

SCRIPTED_EXPORT PrinterScript* bridgeTestScript() { return &script(); }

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
    e.modulePath = plat::modulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    return plat::com::registerInprocServer(e);
}
STDAPI DllUnregisterServer() { return plat::com::unregisterInprocServer(kClsid, kProgId); }
