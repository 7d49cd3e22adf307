#include "platform/com/Automation.h"

#include "platform/base/Strings.h"

#include <exception>

namespace plat::com {

namespace {

bool nameMatches(const char* ascii, std::u16string_view name)
{
    size_t i = 0;
    for (; ascii[i]; ++i) {
        if (i >= name.size()) return false;
        char16_t a = static_cast<unsigned char>(ascii[i]);
        char16_t b = name[i];
        if (a >= 'A' && a <= 'Z') a = a - 'A' + 'a';
        if (b >= 'A' && b <= 'Z') b = b - 'A' + 'a';
        if (a != b) return false;
    }
    return i == name.size();
}

// The value behind a VT_BYREF|VT_VARIANT, which script-style callers use for every argument.
VARIANTARG& unwrap(VARIANTARG& v)
{
    if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal) return *v.pvarVal;
    return v;
}

void fillException(EXCEPINFO* info, const char* source, const char* what)
{
    if (!info) return;
    *info = EXCEPINFO{};
    info->bstrSource = allocBstrUtf8(source);
    info->bstrDescription = allocBstrUtf8(what);
    info->scode = E_FAIL;
}

}   // namespace

namespace detail {

HRESULT Arg<LONG>::get(VARIANTARG& v, Slot& s)
{
    const VARIANTARG& value = unwrap(v);
    if (value.vt == VT_I4) {   // a long already: what the conversion would give
        s.value = value.lVal;
        return S_OK;
    }
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &value, 0, VT_I4);
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    s.value = out.lVal;
    return S_OK;
}

HRESULT Arg<SHORT>::get(VARIANTARG& v, Slot& s)
{
    const VARIANTARG& value = unwrap(v);
    if (value.vt == VT_I2) {
        s.value = value.iVal;
        return S_OK;
    }
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &value, 0, VT_I2);
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    s.value = out.iVal;
    return S_OK;
}

HRESULT getNarrow(VARIANTARG& v, NarrowSlot& s)
{
    VARIANTARG& value = unwrap(v);
    if (value.vt == VT_BSTR) {
        s.text = bstrToNarrow(value.bstrVal);
        return S_OK;
    }
    if (value.vt == (VT_BYREF | VT_BSTR) && value.pbstrVal) {
        s.text = bstrToNarrow(*value.pbstrVal);
        return S_OK;
    }
    Variant text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
    s.text = bstrToNarrow(text.bstrVal);
    return S_OK;
}

HRESULT Arg<BSTR>::get(VARIANTARG& v, Slot& s)
{
    VARIANTARG& value = unwrap(v);
    if (value.vt == VT_BSTR) {
        s.value = value.bstrVal;
        return S_OK;
    }
    if (value.vt == (VT_BYREF | VT_BSTR) && value.pbstrVal) {
        s.value = *value.pbstrVal;
        return S_OK;
    }
    Variant text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
    s.owned = Bstr::adopt(text.bstrVal);
    text.vt = VT_EMPTY;
    s.value = s.owned.get();
    return S_OK;
}

HRESULT Arg<IDispatch*>::get(VARIANTARG& v, Slot& s)
{
    VARIANTARG& value = unwrap(v);
    IUnknown* unknown = nullptr;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: s.value = nullptr; return S_OK;
    case VT_DISPATCH: s.value = value.pdispVal; return S_OK;
    case VT_BYREF | VT_DISPATCH:
        if (!value.ppdispVal) return DISP_E_TYPEMISMATCH;
        s.value = *value.ppdispVal;
        return S_OK;
    case VT_UNKNOWN: unknown = value.punkVal; break;
    case VT_BYREF | VT_UNKNOWN: unknown = value.ppunkVal ? *value.ppunkVal : nullptr; break;
    default: return DISP_E_TYPEMISMATCH;
    }
    if (!unknown) {
        s.value = nullptr;
        return S_OK;
    }
    if (FAILED(unknown->QueryInterface(IID_IDispatch, s.owned.putVoid())) || !s.owned)
        return DISP_E_TYPEMISMATCH;
    s.value = s.owned.get();
    return S_OK;
}

HRESULT Arg<LONG*>::get(VARIANTARG& v, Slot& s)
{
    VARIANTARG& value = unwrap(v);
    if (value.vt == (VT_BYREF | VT_I4) && value.plVal) {
        s.value = value.plVal;
        return S_OK;
    }
    // A by-reference VARIANT that holds a long is written in place.
    if (&value != &v && value.vt == VT_I4) {
        s.value = &value.lVal;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT Arg<BSTR*>::get(VARIANTARG& v, Slot& s)
{
    VARIANTARG& value = unwrap(v);
    if (value.vt == (VT_BYREF | VT_BSTR) && value.pbstrVal) {
        s.value = value.pbstrVal;
        return S_OK;
    }
    if (&value != &v && value.vt == VT_BSTR) {
        s.value = &value.bstrVal;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

}   // namespace detail

const DispatchEntry* findDispatchEntry(std::span<const DispatchEntry> table, DISPID id)
{
    for (const auto& e : table)
        if (e.id == id) return &e;
    return nullptr;
}

const DispatchEntry* findDispatchEntry(std::span<const DispatchEntry> table, std::u16string_view name)
{
    for (const auto& e : table)
        if (nameMatches(e.name, name)) return &e;
    return nullptr;
}

HRESULT tableGetIDsOfNames(std::span<const DispatchEntry> table, REFIID riid, LPOLESTR* names, UINT count,
                           DISPID* ids)
{
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (!names || !ids) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (!names[0]) return DISP_E_UNKNOWNNAME;
    const DispatchEntry* e =
        findDispatchEntry(table, std::u16string_view(names[0], plat::wcslen16(names[0])));
    if (!e) return DISP_E_UNKNOWNNAME;
    ids[0] = e->id;
    // Arguments have no names in the table, so naming one cannot succeed.
    return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT tableInvoke(std::span<const DispatchEntry> table, void* self, DISPID id, REFIID riid, WORD flags,
                    DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr)
{
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    const DispatchEntry* e = findDispatchEntry(table, id);
    if (!e || !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    UINT given = params ? params->cArgs : 0;
    if (params && params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
    if (given != e->argCount) return DISP_E_BADPARAMCOUNT;
    if (given > 0 && !params->rgvarg) return E_INVALIDARG;
    VARIANTARG* inOrder[32];
    if (given > std::size(inOrder)) return DISP_E_BADPARAMCOUNT;
    for (UINT i = 0; i < given; ++i) inOrder[i] = &params->rgvarg[given - 1 - i];
    if (result) VariantInit(result);
    UINT bad = 0;
    HRESULT hr;
    try {
        hr = e->thunk(self, inOrder, result, &bad);
    } catch (const std::exception& ex) {
        fillException(excepInfo, e->name, ex.what());
        return DISP_E_EXCEPTION;
    } catch (...) {
        fillException(excepInfo, e->name, "unexpected exception");
        return DISP_E_EXCEPTION;
    }
    if (FAILED(hr) && argErr) *argErr = given - 1 - bad;   // the index in rgvarg, which is reversed
    return hr;
}

// DispatchObject

HRESULT DispatchObject::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || (m_ownIid != IID_NULL && riid == m_ownIid)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

DispatchObject::~DispatchObject() { m_moduleLock->fetch_sub(1); }

ULONG DispatchObject::AddRef() { return m_refs.fetch_add(1) + 1; }

ULONG DispatchObject::Release()
{
    ULONG left = m_refs.fetch_sub(1) - 1;
    if (left == 0) OnFinalRelease();
    return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    return tableGetIDsOfNames(m_table, riid, rgszNames, cNames, rgDispId);
}

HRESULT DispatchObject::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                               VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    // Keeps the object alive through a call in which the method drops the caller's last reference.
    AddRef();
    HRESULT hr = tableInvoke(m_table, m_self, dispIdMember, riid, wFlags, pDispParams, pVarResult, pExcepInfo,
                             puArgErr);
    Release();
    return hr;
}

// ClassFactoryBase

HRESULT ClassFactoryBase::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG ClassFactoryBase::AddRef()
{
    m_moduleLock->fetch_add(1);
    return m_refs.fetch_add(1) + 1;
}

ULONG ClassFactoryBase::Release()
{
    ULONG left = m_refs.fetch_sub(1) - 1;
    m_moduleLock->fetch_sub(1);
    return left;
}

HRESULT ClassFactoryBase::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = nullptr;
    try {
        object = create();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

HRESULT ClassFactoryBase::LockServer(BOOL lock)
{
    if (lock)
        m_moduleLock->fetch_add(1);
    else
        m_moduleLock->fetch_sub(1);
    return S_OK;
}

HRESULT getClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const auto& c : classes)
        if (c.clsid && *c.clsid == clsid && c.factory) return c.factory->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

}   // namespace plat::com
