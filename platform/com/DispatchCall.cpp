#include "platform/com/DispatchCall.h"

#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"

#include <iterator>
#include <memory>

namespace plat::com {

CallArg::CallArg(const VARIANT& value) { VariantCopy(&m_v, &value); }

CallArg CallArg::bstr(BSTR text)
{
    CallArg a;
    a.m_v.vt = VT_BSTR;
    a.m_v.bstrVal = text ? allocBstr(bstrView(text)) : nullptr;   // a null BSTR stays null
    return a;
}

CallArg CallArg::utf8(std::string_view text) { return CallArg(std::u16string_view(plat::toUtf16(text))); }

HRESULT getDispatchId(IDispatch* object, std::u16string_view name, DISPID* id)
{
    if (!object || !id) return E_POINTER;
    std::u16string n(name);
    LPOLESTR names[1] = {n.data()};
    return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, id);
}

HRESULT invoke(IDispatch* object, DISPID id, std::span<const CallArg> args, VARIANT* result, WORD flags,
               UINT* argErr)
{
    if (!object) return E_POINTER;
    // Fresh copies: a callee may coerce its arguments in place. Those of a call of a few
    // arguments sit on the stack.
    VARIANTARG few[4];
    std::unique_ptr<VARIANTARG[]> many;
    VARIANTARG* reversed = few;
    if (args.size() > std::size(few)) {
        many = std::make_unique<VARIANTARG[]>(args.size());
        reversed = many.get();
    }
    for (size_t i = 0; i < args.size(); ++i) VariantInit(&reversed[i]);
    struct ClearAll {
        VARIANTARG* v;
        size_t n;
        ~ClearAll()
        {
            for (size_t i = 0; i < n; ++i) VariantClear(&v[i]);
        }
    } clearAll{reversed, args.size()};
    for (size_t i = 0; i < args.size(); ++i) {
        HRESULT hr = VariantCopy(&reversed[args.size() - 1 - i], &args[i].variant());
        if (FAILED(hr)) return hr;
    }
    DISPPARAMS params{args.empty() ? nullptr : reversed, nullptr, static_cast<UINT>(args.size()), 0};
    if (result) VariantClear(result);
    UINT bad = 0;
    HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, &bad);
    if (argErr && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND) && bad < args.size())
        *argErr = static_cast<UINT>(args.size() - 1 - bad);
    return hr;
}

HRESULT invoke(IDispatch* object, DISPID id, std::initializer_list<CallArg> args, VARIANT* result, WORD flags,
               UINT* argErr)
{
    return invoke(object, id, std::span<const CallArg>(args.begin(), args.size()), result, flags, argErr);
}

HRESULT invokeByName(IDispatch* object, std::u16string_view name, std::span<const CallArg> args,
                     VARIANT* result, WORD flags, UINT* argErr)
{
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = getDispatchId(object, name, &id);
    if (FAILED(hr)) return hr;
    return invoke(object, id, args, result, flags, argErr);
}

HRESULT invokeByName(IDispatch* object, std::u16string_view name, std::initializer_list<CallArg> args,
                     VARIANT* result, WORD flags, UINT* argErr)
{
    return invokeByName(object, name, std::span<const CallArg>(args.begin(), args.size()), result, flags,
                        argErr);
}

std::string describeHresult(HRESULT hr)
{
    static const struct {
        HRESULT hr;
        const char* name;
    } kNames[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_POINTER, "E_POINTER"},
        {E_FAIL, "E_FAIL"},
        {E_UNEXPECTED, "E_UNEXPECTED"},
        {E_ACCESSDENIED, "E_ACCESSDENIED"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE"},
        {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
        {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND"},
        {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
        {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
        {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS"},
        {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
        {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
        {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
        {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
        {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
        {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
        {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
        {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
        {SELFREG_E_CLASS, "SELFREG_E_CLASS"},
        {CO_E_NOTINITIALIZED, "CO_E_NOTINITIALIZED"},
        {CO_E_CLASSSTRING, "CO_E_CLASSSTRING"},
        {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND"},
        {CO_E_ERRORINDLL, "CO_E_ERRORINDLL"},
        {RPC_E_CHANGED_MODE, "RPC_E_CHANGED_MODE"},
    };
    std::string s = plat::format("0x%08X", static_cast<unsigned>(hr));
    for (const auto& n : kNames)
        if (n.hr == hr) return s + " (" + n.name + ")";
    return s;
}

}   // namespace plat::com
