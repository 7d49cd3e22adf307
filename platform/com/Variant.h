// VARIANT: a tagged value as automation passes it. The types the suite passes are the integers,
// BOOL, the floating types, BSTR, IDispatch/IUnknown, VT_ERROR, and by-reference forms of them.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// VariantChangeType flags.
constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
constexpr USHORT VARIANT_ALPHABOOL = 0x02;   // BOOL to text as "True"/"False" instead of "-1"/"0"

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        double date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        char cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
        char* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        void* recordPair[2];   // keeps the size of the 64-bit layout
    };
};
static_assert(sizeof(VARIANT) == 24);

#define V_VT(v) ((v)->vt)
#define V_I4(v) ((v)->lVal)
#define V_I2(v) ((v)->iVal)
#define V_UI1(v) ((v)->bVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_BSTR(v) ((v)->bstrVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_I4REF(v) ((v)->plVal)
#define V_BSTRREF(v) ((v)->pbstrVal)

void VariantInit(VARIANTARG* v);
// Frees what the variant owns (a BSTR, an interface reference; never a by-reference target) and
// leaves it VT_EMPTY. DISP_E_BADVARTYPE for a type we do not know (the variant is left as it was).
HRESULT VariantClear(VARIANTARG* v);
// dest := a copy of src (BSTRs duplicated, interfaces AddRef'ed, by-reference pointers copied).
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// As VariantCopy, but a by-reference source is copied as the value it points to.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);
// dest := src converted to vt (dest may be src). Numbers convert with range checks
// (DISP_E_OVERFLOW), text parses as a number or boolean (DISP_E_TYPEMISMATCH when it is none),
// and VT_EMPTY converts to 0 / "" / FALSE. A by-reference source is converted from its value.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags, VARTYPE vt);

namespace plat::com {

// Owns one VARIANT and clears it on destruction.
class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(LONG v)
    {
        VariantInit(this);
        vt = VT_I4;
        lVal = v;
    }
    explicit Variant(std::u16string_view text)
    {
        VariantInit(this);
        vt = VT_BSTR;
        bstrVal = allocBstr(text);
    }
    explicit Variant(IDispatch* d);   // AddRef'ed
    static Variant byRef(LONG* target);
    static Variant byRef(BSTR* target);
    ~Variant() { VariantClear(this); }
    Variant(const Variant& o)
    {
        VariantInit(this);
        VariantCopy(this, &o);
    }
    Variant& operator=(const Variant& o)
    {
        if (this != &o) VariantCopy(this, &o);
        return *this;
    }
    Variant(Variant&& o) noexcept;
    Variant& operator=(Variant&& o) noexcept;

    void clear() { VariantClear(this); }
    // The value as a long or as UTF-8 text after VariantChangeType; fallback when it cannot convert.
    LONG asLong(LONG fallback = 0) const;
    std::string asUtf8() const;
};

// Text for a trace or a tool's output: "VT_I4 5", "VT_BSTR \"text\"", "VT_EMPTY".
std::string describeVariant(const VARIANT& v);

}   // namespace plat::com
