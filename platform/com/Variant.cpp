/*
 * Copies, clears, converts and describes tagged variant values, and gives the Variant wrapper its
 * moves and accessors. A conversion runs in stages: the type tags are checked, a by-reference
 * source is resolved to a borrowed plain value, convert picks a helper by target type, and the
 * finished result replaces the destination. Integers travel through a 128-bit intermediate, so one
 * range check serves signed and unsigned targets alike. The copy and conversion functions build
 * the new value before they clear the old one, so a failure leaves the destination as it was.
 * Destinations must already be initialised, because clearing reads their type tag.
 */
#include "platform/com/Variant.h"

#include "platform/base/Strings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using Wide = __int128;

// Expects a bare type without flag bits. VT_VARIANT is left out on purpose of the by-value check:
// it is accepted only together with VT_BYREF, in isKnownType.
bool isKnownBase(VARTYPE t)
{
    switch (t) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
    }
}

// The gate that copying, clearing and converting pass before they trust the tag to say which union
// member is live.
bool isKnownType(VARTYPE vt)
{
    if (vt & VT_ARRAY) return false;
    if (vt & VT_BYREF) {
        VARTYPE base = vt & VT_TYPEMASK;
        // A reference needs something to point at, so VT_EMPTY and VT_NULL are refused here
        // although both are valid by value.
        return base == VT_VARIANT || (isKnownBase(base) && base != VT_EMPTY && base != VT_NULL);
    }
    return (vt & ~VT_TYPEMASK) == 0 && isKnownBase(vt);
}

// VT_BOOL, VT_ERROR and VT_DATE do not count as integers here; the converters treat VT_BOOL in
// branches of their own.
bool isIntegral(VARTYPE t)
{
    switch (t) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
    }
}

Wide integralOf(const VARIANT& v)
{
    switch (v.vt) {
    // Whether plain char is signed depends on the platform; the cast makes the byte 0xFF read as
    // -1 everywhere.
    case VT_I1: return static_cast<signed char>(v.cVal);
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_INT: return v.intVal;
    case VT_I8: return v.llVal;
    case VT_UI1: return v.bVal;
    case VT_UI2: return v.uiVal;
    case VT_UI4: return v.ulVal;
    case VT_UINT: return v.uintVal;
    case VT_UI8: return v.ullVal;
    default: return 0;
    }
}

// Gives the inclusive limits of an integer type. For other types it returns false and leaves lo
// and hi unset, so the result must be tested before they are read.
bool rangeOf(VARTYPE t, Wide& lo, Wide& hi)
{
    switch (t) {
    case VT_I1:
        lo = -128;
        hi = 127;
        return true;
    case VT_I2:
        lo = std::numeric_limits<SHORT>::min();
        hi = std::numeric_limits<SHORT>::max();
        return true;
    case VT_I4:
    case VT_INT:
        lo = std::numeric_limits<LONG>::min();
        hi = std::numeric_limits<LONG>::max();
        return true;
    case VT_I8:
        lo = std::numeric_limits<LONGLONG>::min();
        hi = std::numeric_limits<LONGLONG>::max();
        return true;
    case VT_UI1:
        lo = 0;
        hi = 255;
        return true;
    case VT_UI2:
        lo = 0;
        hi = 0xFFFF;
        return true;
    case VT_UI4:
    case VT_UINT:
        lo = 0;
        hi = 0xFFFFFFFFu;
        return true;
    case VT_UI8:
        lo = 0;
        hi = std::numeric_limits<ULONGLONG>::max();
        return true;
    default: return false;
    }
}

// Writes to out only after both checks, so a failed call leaves it VT_EMPTY. For example, 40000
// does not fit VT_I2 (at most 32767) and gives DISP_E_OVERFLOW, while VT_UI2 takes it.
HRESULT storeIntegral(VARIANT& out, VARTYPE t, Wide value)
{
    Wide lo, hi;
    if (!rangeOf(t, lo, hi)) return DISP_E_TYPEMISMATCH;
    if (value < lo || value > hi) return DISP_E_OVERFLOW;
    out.vt = t;
    switch (t) {
    case VT_I1: out.cVal = static_cast<char>(static_cast<signed char>(value)); break;
    case VT_I2: out.iVal = static_cast<SHORT>(value); break;
    case VT_I4: out.lVal = static_cast<LONG>(value); break;
    case VT_INT: out.intVal = static_cast<INT>(value); break;
    case VT_I8: out.llVal = static_cast<LONGLONG>(value); break;
    case VT_UI1: out.bVal = static_cast<BYTE>(value); break;
    case VT_UI2: out.uiVal = static_cast<USHORT>(value); break;
    case VT_UI4: out.ulVal = static_cast<ULONG>(value); break;
    case VT_UINT: out.uintVal = static_cast<UINT>(value); break;
    case VT_UI8: out.ullVal = static_cast<ULONGLONG>(value); break;
    default: break;
    }
    return S_OK;
}

// Automation rounds half-way values to even.
HRESULT storeFromDouble(VARIANT& out, VARTYPE t, double d)
{
    // NaN and the infinities have no integer value, and casting them to an integer would be
    // undefined.
    if (!std::isfinite(d)) return DISP_E_OVERFLOW;
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    double r = std::nearbyint(d);
    // A coarse bound, wider than the 64-bit targets need, that keeps the cast to Wide defined for
    // huge values such as 1e300. The exact limits are checked by storeIntegral.
    if (r < -1.8e19 || r > 1.9e19) return DISP_E_OVERFLOW;
    return storeIntegral(out, t, static_cast<Wide>(static_cast<long double>(r)));
}

std::string trimmedUtf8(BSTR s) { return plat::trim(plat::toUtf8(plat::com::bstrView(s))); }

// A text that is a number: decimal integer or floating-point form, blanks around it allowed.
bool parseNumber(BSTR s, bool& isInteger, Wide& integer, double& real)
{
    std::string t = trimmedUtf8(s);
    if (t.empty()) return false;
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    // A lone sign has no digits, so this starts out false for "+"; strtod then consumes nothing
    // and the text is rejected.
    bool digitsOnly = i < t.size();
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') digitsOnly = false;
    // Thirty digits stay below 10^30, well within 128 bits, so the loop cannot overflow. Integers
    // are kept exact this way, where a double would lose digits beyond 2^53; longer digit strings
    // fall through to strtod.
    if (digitsOnly && t.size() - i <= 30) {
        Wide v = 0;
        for (size_t k = i; k < t.size(); ++k) v = v * 10 + (t[k] - '0');
        isInteger = true;
        integer = t[0] == '-' ? -v : v;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(t.c_str(), &end);
    // The whole text must be consumed: "12abc" stops after two characters and is refused. An
    // embedded NUL also ends the parse early and is refused.
    if (end != t.c_str() + t.size() || std::isnan(d)) return false;
    isInteger = false;
    real = d;
    return true;
}

// Builds the digits from the last to the first, since the standard text conversions do not take a
// 128-bit integer.
std::string wideToText(Wide v)
{
    if (v == 0) return "0";
    bool neg = v < 0;
    // Negating the smallest Wide directly would overflow, so one is added before the negation and
    // again after it in unsigned arithmetic: -5 becomes -4, then 4, then 5.
    unsigned __int128 u =
        neg ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
    std::string s;
    while (u) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    return neg ? "-" + s : s;
}

// The digits are significant digits, not decimals, and %g drops trailing zeros. With 15 digits the
// double 0.1 prints as "0.1"; 17 would expose its binary error.
std::string doubleToText(double d, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    return buf;
}

// Call only for VT_R4 or VT_R8; any type other than VT_R4 is read as a double.
double doubleOf(const VARIANT& v) { return v.vt == VT_R4 ? static_cast<double>(v.fltVal) : v.dblVal; }

HRESULT toIntegral(VARIANT& out, const VARIANT& src, VARTYPE vt)
{
    const VARTYPE from = src.vt;
    if (from == VT_EMPTY) return storeIntegral(out, vt, 0);
    if (isIntegral(from)) return storeIntegral(out, vt, integralOf(src));
    // True is -1 in Automation, not 1, and any non-zero boolVal counts as true.
    if (from == VT_BOOL) return storeIntegral(out, vt, src.boolVal ? -1 : 0);
    if (from == VT_R4 || from == VT_R8) return storeFromDouble(out, vt, doubleOf(src));
    if (from == VT_BSTR) {
        bool isInt = false;
        Wide i = 0;
        double d = 0;
        if (!parseNumber(src.bstrVal, isInt, i, d)) return DISP_E_TYPEMISMATCH;
        // "12" keeps its exact integer path, while "12.5" is rounded half to even and stored as
        // 12.
        return isInt ? storeIntegral(out, vt, i) : storeFromDouble(out, vt, d);
    }
    return DISP_E_TYPEMISMATCH;
}

// A VT_BOOL source does not arrive here, because convert has already copied it.
HRESULT toBool(VARIANT& out, const VARIANT& src)
{
    const VARTYPE from = src.vt;
    bool value;
    if (from == VT_EMPTY)
        value = false;
    else if (isIntegral(from))
        value = integralOf(src) != 0;
    else if (from == VT_R4 || from == VT_R8)
        value = doubleOf(src) != 0.0;
    else if (from == VT_BSTR) {
        // The words are tried before the number, ignoring case and surrounding blanks. "TRUE"
        // gives true, "0.0" gives false, and "yes" is a type mismatch.
        std::string t = trimmedUtf8(src.bstrVal);
        bool isInt = false;
        Wide i = 0;
        double d = 0;
        if (plat::equalsNoCase(std::string_view(t), "true"))
            value = true;
        else if (plat::equalsNoCase(std::string_view(t), "false"))
            value = false;
        else if (parseNumber(src.bstrVal, isInt, i, d))
            value = isInt ? i != 0 : d != 0.0;
        else
            return DISP_E_TYPEMISMATCH;
    } else
        return DISP_E_TYPEMISMATCH;
    out.vt = VT_BOOL;
    out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT toReal(VARIANT& out, const VARIANT& src, VARTYPE vt)
{
    const VARTYPE from = src.vt;
    double d;
    if (from == VT_EMPTY)
        d = 0;
    else if (isIntegral(from))
        d = static_cast<double>(static_cast<long double>(integralOf(src)));
    else if (from == VT_BOOL)
        d = src.boolVal ? -1.0 : 0.0;
    else if (from == VT_R4 || from == VT_R8)
        d = doubleOf(src);
    else if (from == VT_BSTR) {
        bool isInt = false;
        Wide i = 0;
        if (!parseNumber(src.bstrVal, isInt, i, d)) return DISP_E_TYPEMISMATCH;
        // parseNumber fills either i or d, so d holds nothing until this line when the text was an
        // integer.
        if (isInt) d = static_cast<double>(static_cast<long double>(i));
    } else
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_R4) {
        // Checked before narrowing, because a finite double beyond the float range, such as 1e39,
        // has no float value. NaN and infinities pass through unchanged.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        out.vt = VT_R4;
        out.fltVal = static_cast<float>(d);
    } else {
        out.vt = VT_R8;
        out.dblVal = d;
    }
    return S_OK;
}

HRESULT toText(VARIANT& out, const VARIANT& src, USHORT flags)
{
    const VARTYPE from = src.vt;
    std::string text;
    if (from == VT_EMPTY)
        text.clear();
    else if (from == VT_BSTR) {
        out.vt = VT_BSTR;
        // Duplicates by byte length, so embedded NULs and odd-length binary strings survive. The
        // result must be a separate string, since source and result are each freed by their owner.
        out.bstrVal =
            SysAllocStringByteLen(reinterpret_cast<const char*>(src.bstrVal), SysStringByteLen(src.bstrVal));
        // A null result means lack of memory only when the source string was not null.
        return out.bstrVal || !src.bstrVal ? S_OK : E_OUTOFMEMORY;
    } else if (isIntegral(from))
        text = wideToText(integralOf(src));
    else if (from == VT_BOOL) {
        // Without VARIANT_ALPHABOOL the text matches the numeric value of a boolean, so it parses
        // back to the same number.
        if (flags & VARIANT_ALPHABOOL)
            text = src.boolVal ? "True" : "False";
        else
            text = src.boolVal ? "-1" : "0";
    } else if (from == VT_R4)
        text = doubleToText(src.fltVal, 7);
    else if (from == VT_R8)
        text = doubleToText(src.dblVal, 15);
    else
        return DISP_E_TYPEMISMATCH;
    // The tag is set only after the allocation has succeeded, so a failure leaves out VT_EMPTY
    // with nothing to release.
    out.bstrVal = plat::com::allocBstrUtf8(text);
    if (!out.bstrVal) return E_OUTOFMEMORY;
    out.vt = VT_BSTR;
    return S_OK;
}

// Another reference to the same object, asked for the interface wanted.
HRESULT toInterface(VARIANT& out, const VARIANT& src, VARTYPE vt)
{
    const VARTYPE from = src.vt;
    if (from != VT_DISPATCH && from != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    IUnknown* p = from == VT_DISPATCH ? src.pdispVal : src.punkVal;
    // A null pointer is a legal object value and is kept as null under the wanted type; there is
    // nothing to query.
    if (!p) {
        out.vt = vt;
        out.punkVal = nullptr;
        return S_OK;
    }
    void* result = nullptr;
    // QueryInterface hands back a counted reference, which out then owns. No AddRef must be added,
    // even when source and target types are the same.
    if (FAILED(p->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &result)) || !result)
        return DISP_E_TYPEMISMATCH;
    out.vt = vt;
    if (vt == VT_DISPATCH)
        out.pdispVal = static_cast<IDispatch*>(result);
    else
        out.punkVal = static_cast<IUnknown*>(result);
    return S_OK;
}

// Converts a value (never by-reference) into out, which starts VT_EMPTY.
HRESULT convert(VARIANT& out, const VARIANT& src, USHORT flags, VARTYPE vt)
{
    const VARTYPE from = src.vt;
    // The order of these tests matters. Any source may become VT_EMPTY, even VT_NULL, and out is
    // already in that state.
    if (vt == VT_EMPTY) return S_OK;
    // Null does not turn into zero or an empty text, unlike VT_EMPTY, which the helpers convert to
    // 0, False or "".
    if (from == VT_NULL) return vt == VT_NULL ? (out.vt = VT_NULL, S_OK) : DISP_E_TYPEMISMATCH;
    if (vt == VT_NULL) return from == VT_EMPTY ? (out.vt = VT_NULL, S_OK) : DISP_E_TYPEMISMATCH;
    // A bitwise copy is enough for types that own nothing. Strings and interfaces are excluded
    // because two variants would then release the same thing; they go on to toText and
    // toInterface.
    if (from == vt && vt != VT_BSTR && vt != VT_DISPATCH && vt != VT_UNKNOWN) {
        out = src;
        return S_OK;
    }

    if (isIntegral(vt)) return toIntegral(out, src, vt);
    switch (vt) {
    case VT_BOOL: return toBool(out, src);
    case VT_R4:
    case VT_R8: return toReal(out, src, vt);
    case VT_BSTR: return toText(out, src, flags);
    case VT_DISPATCH:
    case VT_UNKNOWN: return toInterface(out, src, vt);
    // VT_DATE and VT_ERROR are produced only by the same-type copy above; from another type they
    // end here.
    default: return DISP_E_TYPEMISMATCH;
    }
}

// The value a by-reference variant points at, as a plain variant that does not own anything.
HRESULT dereference(const VARIANT& src, VARIANT& value)
{
    VariantInit(&value);
    if (!(src.vt & VT_BYREF)) {
        // A shallow copy: strings and interfaces still belong to src, so the caller must neither
        // clear value nor use it after src's value is released.
        value = src;
        return S_OK;
    }
    VARTYPE base = src.vt & VT_TYPEMASK;
    if (!src.byref) return E_INVALIDARG;
    switch (base) {
    case VT_I1: value.cVal = *src.pcVal; break;
    case VT_I2: value.iVal = *src.piVal; break;
    case VT_I4: value.lVal = *src.plVal; break;
    case VT_INT: value.intVal = *src.pintVal; break;
    case VT_I8: value.llVal = *src.pllVal; break;
    case VT_UI1: value.bVal = *src.pbVal; break;
    case VT_UI2: value.uiVal = *src.puiVal; break;
    case VT_UI4: value.ulVal = *src.pulVal; break;
    case VT_UINT: value.uintVal = *src.puintVal; break;
    case VT_UI8: value.ullVal = *src.pullVal; break;
    case VT_R4: value.fltVal = *src.pfltVal; break;
    case VT_R8:
    case VT_DATE: value.dblVal = *src.pdblVal; break;
    case VT_BOOL: value.boolVal = *src.pboolVal; break;
    case VT_ERROR: value.scode = *src.pscode; break;
    case VT_BSTR: value.bstrVal = *src.pbstrVal; break;
    case VT_DISPATCH: value.pdispVal = *src.ppdispVal; break;
    case VT_UNKNOWN: value.punkVal = *src.ppunkVal; break;
    case VT_VARIANT:
        // Only one level of indirection is followed; a reference to a variant that is itself a
        // reference is refused.
        if (src.pvarVal->vt & VT_BYREF) return DISP_E_BADVARTYPE;
        value = *src.pvarVal;
        // Returns early because the type comes from the inner variant, not from base, which is
        // VT_VARIANT here.
        return S_OK;
    default: return DISP_E_BADVARTYPE;
    }
    value.vt = base;
    return S_OK;
}

}   // namespace

// Overwrites without releasing, so it suits fresh storage or a variant whose content has moved
// elsewhere. Use VariantClear on one that still owns something.
void VariantInit(VARIANTARG* v)
{
    if (!v) return;
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v)
{
    if (!v) return E_INVALIDARG;
    if (!isKnownType(v->vt)) return DISP_E_BADVARTYPE;
    // The full tag is compared, flag bits included, so VT_BYREF|VT_BSTR matches no case and the
    // caller's string is not freed.
    switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_DISPATCH:
        if (v->pdispVal) v->pdispVal->Release();
        break;
    case VT_UNKNOWN:
        if (v->punkVal) v->punkVal->Release();
        break;
    default: break;
    }
    // Resetting the tag makes a second clear harmless.
    VariantInit(v);
    return S_OK;
}

// Strings are duplicated and interfaces get another reference; a by-reference source has only its
// pointer copied, so both variants refer to the same variable.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src)
{
    if (!dest || !src) return E_INVALIDARG;
    if (!isKnownType(src->vt)) return DISP_E_BADVARTYPE;
    if (dest == src) return S_OK;
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(src->bstrVal),
                                             SysStringByteLen(src->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if (src->vt == VT_DISPATCH && src->pdispVal) {
        src->pdispVal->AddRef();
    } else if (src->vt == VT_UNKNOWN && src->punkVal) {
        src->punkVal->AddRef();
    }
    // Comes after the AddRef: if dest held the last other reference to the same object, clearing
    // it first would destroy the object being copied. It fails when the tag of dest is unknown.
    HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        // Gives back the string or reference just acquired, which nobody else would release.
        VARIANT undo = copy;
        VariantClear(&undo);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

// Like VariantCopy, but dest receives the value a reference points at: VT_BYREF|VT_I4 aimed at 7
// yields a plain VT_I4 of 7.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src)
{
    if (!dest || !src) return E_INVALIDARG;
    if (!isKnownType(src->vt)) return DISP_E_BADVARTYPE;
    VARIANT value;
    HRESULT hr = dereference(*src, value);
    if (FAILED(hr)) return hr;
    VARIANT copy;
    VariantInit(&copy);
    // value only borrows, so this step gives copy its own string or reference. After it, dest can
    // be cleared even if it is src or the variable src points at.
    hr = VariantCopy(&copy, &value);
    if (FAILED(hr)) return hr;
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt)
{
    if (!dest || !src) return E_INVALIDARG;
    // The target must be a plain type; a by-reference or array result cannot be asked for.
    if (!isKnownType(src->vt) || (vt & (VT_BYREF | VT_ARRAY)) || !isKnownBase(vt & VT_TYPEMASK) ||
        (vt & ~VT_TYPEMASK))
        return DISP_E_BADVARTYPE;
    VARIANT value;
    HRESULT hr = dereference(*src, value);
    if (FAILED(hr)) return hr;
    VARIANT out;
    VariantInit(&out);
    hr = convert(out, value, flags, vt);
    // Nothing needs releasing here, because a failed conversion leaves no string or reference in
    // out.
    if (FAILED(hr)) return hr;
    // dest may be src: clear only once the new value is built.
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&out);
        return hr;
    }
    *dest = out;
    return S_OK;
}

// The locale is ignored: numbers and booleans have the same text form for every LCID.
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, USHORT flags, VARTYPE vt)
{
    return VariantChangeType(dest, src, flags, vt);
}

namespace plat::com {

// Takes its own reference and the caller keeps theirs. A null pointer still gives VT_DISPATCH, not
// VT_EMPTY.
Variant::Variant(IDispatch* d)
{
    VariantInit(this);
    vt = VT_DISPATCH;
    pdispVal = d;
    if (d) d->AddRef();
}

// Stores only the address, so target must outlive the variant and its copies.
Variant Variant::byRef(LONG* target)
{
    Variant v;
    v.vt = VT_BYREF | VT_I4;
    v.plVal = target;
    return v;
}

// The string stays the property of target: clearing the variant does not free it, and replacing
// the string through the reference changes the caller's variable.
Variant Variant::byRef(BSTR* target)
{
    Variant v;
    v.vt = VT_BYREF | VT_BSTR;
    v.pbstrVal = target;
    return v;
}

// Takes over the members without a new string or AddRef; resetting the source leaves exactly one
// owner.
Variant::Variant(Variant&& o) noexcept : VARIANT(o) { VariantInit(&o); }

Variant& Variant::operator=(Variant&& o) noexcept
{
    // Without this test a self-move would release the value and then keep an empty one.
    if (this != &o) {
        VariantClear(this);
        static_cast<VARIANT&>(*this) = o;
        VariantInit(&o);
    }
    return *this;
}

// The fallback is for failed conversions, such as the text "abc" or VT_NULL. VT_EMPTY converts, so
// it gives 0 and not the fallback.
LONG Variant::asLong(LONG fallback) const
{
    if (vt == VT_I4) return lVal;   // what the conversion would give
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, this, 0, VT_I4))) return fallback;
    return v.lVal;
}

// A failed conversion gives an empty string, so VT_NULL and VT_EMPTY cannot be told apart by the
// result.
std::string Variant::asUtf8() const
{
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, this, 0, VT_BSTR))) return {};
    std::string s = bstrToUtf8(v.bstrVal);
    VariantClear(&v);
    return s;
}

// Gives the type name followed by the value where one can be shown: a reference to a VT_I4 of 5
// reads "VT_BYREF|VT_I4 5".
std::string describeVariant(const VARIANT& v)
{
    static const struct {
        VARTYPE vt;
        const char* name;
    } kNames[] = {
        {VT_EMPTY, "VT_EMPTY"},     {VT_NULL, "VT_NULL"}, {VT_I2, "VT_I2"},
        {VT_I4, "VT_I4"},           {VT_R4, "VT_R4"},     {VT_R8, "VT_R8"},
        {VT_DATE, "VT_DATE"},       {VT_BSTR, "VT_BSTR"}, {VT_DISPATCH, "VT_DISPATCH"},
        {VT_ERROR, "VT_ERROR"},     {VT_BOOL, "VT_BOOL"}, {VT_VARIANT, "VT_VARIANT"},
        {VT_UNKNOWN, "VT_UNKNOWN"}, {VT_I1, "VT_I1"},     {VT_UI1, "VT_UI1"},
        {VT_UI2, "VT_UI2"},         {VT_UI4, "VT_UI4"},   {VT_I8, "VT_I8"},
        {VT_UI8, "VT_UI8"},         {VT_INT, "VT_INT"},   {VT_UINT, "VT_UINT"},
    };
    // The number stands in for a type that the table does not list.
    std::string name = "VT_" + std::to_string(v.vt & VT_TYPEMASK);
    for (const auto& n : kNames)
        if (n.vt == (v.vt & VT_TYPEMASK)) name = n.name;
    if (v.vt & VT_BYREF) name = "VT_BYREF|" + name;
    VARIANT value;
    // value borrows from v and is therefore not cleared on any path below.
    if (FAILED(dereference(v, value))) return name;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return name;
    case VT_DISPATCH:
    // pdispVal and punkVal share storage in the union, so one null test serves both types.
    case VT_UNKNOWN: return name + (value.punkVal ? " object" : " null");
    case VT_BSTR: return name + " \"" + bstrToUtf8(value.bstrVal) + "\"";
    default: break;
    }
    VARIANT text;
    VariantInit(&text);
    // Types with no text form, such as VT_DATE and VT_ERROR, are described by name alone.
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return name;
    std::string s = name + " " + bstrToUtf8(text.bstrVal);
    VariantClear(&text);
    return s;
}

}   // namespace plat::com
