// Automation for objects that declare their methods in a table, in the way of the class library's
// dispatch maps: each row has the method's name, its dispatch id, its result type and its argument
// types. GetIDsOfNames finds a name without regard to case; Invoke takes the arguments in reverse
// order (as IDispatch passes them), converts each to the declared type, calls the method and
// writes the result. By-reference arguments point at the caller's own variables, so what the
// method stores there is the caller's at once.
//
//   class CTest : public plat::com::DispatchObject {
//   public:
//       CTest() : DispatchObject(dispatchMap(), this) {}
//       LONG Add(LONG a, LONG b);
//       BSTR Name(LPCSTR prefix);
//       static std::span<const plat::com::DispatchEntry> dispatchMap();
//   };
//   // in the .cpp, after the class:
//   const plat::com::DispatchEntry kTable[] = {
//       POS_DISP_FUNCTION(CTest, Add, 1),
//       plat::com::method<CTest, &CTest::Name>("GetName", 2),
//   };
//   std::span<const plat::com::DispatchEntry> CTest::dispatchMap() { return kTable; }
//
// Argument types: LONG (VT_I4), SHORT (VT_I2), LPCSTR or const std::string& (text converted from
// the BSTR into the "ANSI" code page), BSTR (the caller's string itself, zeros included), LPCWSTR
// (the same, never null), IDispatch*, LONG* and BSTR* (by reference). Results: LONG, BSTR (handed
// to the caller), void. Arguments of other types convert as VariantChangeType does.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <span>
#include <string>
#include <tuple>
#include <utility>

namespace plat::com {

// The codes are the class library's parameter codes, which the service objects' traces show.
enum class ArgType : BYTE {
    Short = 0x02,
    Long = 0x03,
    Bstr = 0x08,
    Dispatch = 0x09,
    String = 0x0E,
    LongRef = 0x43,
    BstrRef = 0x48,
};
enum class ResultType : BYTE { None = 0x00, Long = 0x03, Bstr = 0x08 };

// args[i] is the i-th declared argument; on a type mismatch *badArg is set to i.
using DispatchThunk = HRESULT (*)(void* self, VARIANTARG* const* args, VARIANT* result, UINT* badArg);

struct DispatchEntry {
    const char* name;
    DISPID id;
    ResultType result;
    const char* argTypes;   // one ArgType code per argument, zero-terminated (no code is 0)
    UINT argCount;
    DispatchThunk thunk;
};

// The table's operations, for classes that implement IDispatch themselves.
const DispatchEntry* findDispatchEntry(std::span<const DispatchEntry> table, DISPID id);
const DispatchEntry* findDispatchEntry(std::span<const DispatchEntry> table, std::u16string_view name);
HRESULT tableGetIDsOfNames(std::span<const DispatchEntry> table, REFIID riid, LPOLESTR* names, UINT count,
                           DISPID* ids);
// self is the object of the table's class (as void*, converted from a pointer of that class).
HRESULT tableInvoke(std::span<const DispatchEntry> table, void* self, DISPID id, REFIID riid, WORD flags,
                    DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

namespace detail {

template <typename T> struct Arg;

template <> struct Arg<LONG> {
    static constexpr ArgType code = ArgType::Long;
    struct Slot {
        LONG value = 0;
    };
    static HRESULT get(VARIANTARG& v, Slot& s);
    static LONG pass(Slot& s) { return s.value; }
};
template <> struct Arg<SHORT> {
    static constexpr ArgType code = ArgType::Short;
    struct Slot {
        SHORT value = 0;
    };
    static HRESULT get(VARIANTARG& v, Slot& s);
    static SHORT pass(Slot& s) { return s.value; }
};
struct NarrowSlot {
    std::string text;
};
HRESULT getNarrow(VARIANTARG& v, NarrowSlot& s);
template <> struct Arg<const char*> {
    static constexpr ArgType code = ArgType::String;
    using Slot = NarrowSlot;
    static HRESULT get(VARIANTARG& v, Slot& s) { return getNarrow(v, s); }
    static const char* pass(Slot& s) { return s.text.c_str(); }
};
template <> struct Arg<const std::string&> {
    static constexpr ArgType code = ArgType::String;
    using Slot = NarrowSlot;
    static HRESULT get(VARIANTARG& v, Slot& s) { return getNarrow(v, s); }
    static const std::string& pass(Slot& s) { return s.text; }
};
template <> struct Arg<BSTR> {
    static constexpr ArgType code = ArgType::Bstr;
    struct Slot {
        BSTR value = nullptr;
        Bstr owned;
    };
    static HRESULT get(VARIANTARG& v, Slot& s);
    static BSTR pass(Slot& s) { return s.value; }
};
template <> struct Arg<const OLECHAR*> {
    static constexpr ArgType code = ArgType::Bstr;
    using Slot = Arg<BSTR>::Slot;
    static HRESULT get(VARIANTARG& v, Slot& s) { return Arg<BSTR>::get(v, s); }
    // A null BSTR is the empty text.
    static const OLECHAR* pass(Slot& s) { return s.value ? s.value : u""; }
};
template <> struct Arg<IDispatch*> {
    static constexpr ArgType code = ArgType::Dispatch;
    struct Slot {
        IDispatch* value = nullptr;
        ComPtr<IDispatch> owned;
    };
    static HRESULT get(VARIANTARG& v, Slot& s);
    static IDispatch* pass(Slot& s) { return s.value; }
};
template <> struct Arg<LONG*> {
    static constexpr ArgType code = ArgType::LongRef;
    struct Slot {
        LONG* value = nullptr;
    };
    static HRESULT get(VARIANTARG& v, Slot& s);
    static LONG* pass(Slot& s) { return s.value; }
};
template <> struct Arg<BSTR*> {
    static constexpr ArgType code = ArgType::BstrRef;
    struct Slot {
        BSTR* value = nullptr;
    };
    static HRESULT get(VARIANTARG& v, Slot& s);
    static BSTR* pass(Slot& s) { return s.value; }
};

template <typename R> struct Result;
template <> struct Result<LONG> {
    static constexpr ResultType code = ResultType::Long;
    static void put(LONG r, VARIANT* out)
    {
        if (out) {
            out->vt = VT_I4;
            out->lVal = r;
        }
    }
};
template <> struct Result<BSTR> {
    static constexpr ResultType code = ResultType::Bstr;
    static void put(BSTR r, VARIANT* out)
    {
        if (out) {
            out->vt = VT_BSTR;
            out->bstrVal = r;
        } else
            SysFreeString(r);
    }
};

template <typename M> struct MethodTraits;
template <typename C, typename R, typename... A> struct MethodTraits<R (C::*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A> struct MethodTraits<R (C::*)(A...) noexcept> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A> struct MethodTraits<R (C::*)(A...) const> {
    using Ret = R;
    using Args = std::tuple<A...>;
};

template <typename Tuple> struct ArgCodes;
template <typename... A> struct ArgCodes<std::tuple<A...>> {
    static constexpr char value[] = {static_cast<char>(Arg<A>::code)..., 0};
};

template <typename C, auto M, typename R, typename... A, std::size_t... I>
HRESULT callWith(C* self, VARIANTARG* const* args, VARIANT* result, UINT* badArg, std::index_sequence<I...>)
{
    std::tuple<typename Arg<A>::Slot...> slots;
    HRESULT hr = S_OK;
    (void)args;
    (void)badArg;
    // Converted in declared order; the first failure names its argument.
    ((SUCCEEDED(hr) ? (hr = Arg<A>::get(*args[I], std::get<I>(slots)), FAILED(hr) ? (*badArg = I, 0) : 0)
                    : 0),
     ...);
    if (FAILED(hr)) return hr;
    if constexpr (std::is_void_v<R>) {
        (self->*M)(Arg<A>::pass(std::get<I>(slots))...);
        (void)result;
    } else {
        Result<R>::put((self->*M)(Arg<A>::pass(std::get<I>(slots))...), result);
    }
    return S_OK;
}

template <typename C, auto M, typename R, typename Tuple> struct Thunk;
template <typename C, auto M, typename R, typename... A> struct Thunk<C, M, R, std::tuple<A...>> {
    static HRESULT call(void* self, VARIANTARG* const* args, VARIANT* result, UINT* badArg)
    {
        return callWith<C, M, R, A...>(static_cast<C*>(self), args, result, badArg,
                                       std::index_sequence_for<A...>{});
    }
};

}   // namespace detail

// A table row for C's member function M, exposed under name with dispatch id id.
template <typename C, auto M> constexpr DispatchEntry method(const char* name, DISPID id)
{
    using Traits = detail::MethodTraits<decltype(M)>;
    using R = typename Traits::Ret;
    using Args = typename Traits::Args;
    ResultType result = ResultType::None;
    if constexpr (!std::is_void_v<R>) result = detail::Result<R>::code;
    return DispatchEntry{name,
                         id,
                         result,
                         detail::ArgCodes<Args>::value,
                         static_cast<UINT>(std::tuple_size_v<Args>),
                         &detail::Thunk<C, M, R, Args>::call};
}

#define POS_DISP_FUNCTION(Class, Name, Id) ::plat::com::method<Class, &Class::Name>(#Name, Id)

// An automation object: IUnknown with a reference count and IDispatch over a table. The object
// holds its module (ModuleLock) while it lives and deletes itself when the last reference goes
// (OnFinalRelease). It starts with one reference, the creator's.
class DispatchObject : public IDispatch {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    IDispatch* dispatch() { return this; }
    std::span<const DispatchEntry> dispatchTable() const { return m_table; }

protected:
    // self: this object as a pointer to the table's class. ownIid: the object's own dispatch
    // interface id, answered by QueryInterface besides IUnknown and IDispatch. The constructor is
    // compiled into the module of the derived class, so that module's own count is held.
    template <typename C>
    DispatchObject(std::span<const DispatchEntry> table, C* self, const IID& ownIid = IID_NULL)
        : m_table(table), m_self(static_cast<void*>(self)), m_ownIid(ownIid), m_moduleLock(&moduleLockCount())
    {
        m_moduleLock->fetch_add(1);
    }
    virtual ~DispatchObject();
    virtual void OnFinalRelease() { delete this; }

private:
    std::span<const DispatchEntry> m_table;
    void* m_self;
    IID m_ownIid;
    std::atomic<ULONG> m_refs{1};
    std::atomic<LONG>* m_moduleLock;
};

// A class factory: a static object of the server module whose references and LockServer hold the
// module. ClassFactory<T> makes objects of T (default-constructed, starting with one reference); a
// factory of another kind derives from ClassFactoryBase, handing it &moduleLockCount() from code
// that is compiled into the server module.
class ClassFactoryBase : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL lock) override;

protected:
    explicit ClassFactoryBase(std::atomic<LONG>* moduleLock) : m_moduleLock(moduleLock) {}
    ~ClassFactoryBase() = default;
    virtual IUnknown* create() = 0;

private:
    std::atomic<ULONG> m_refs{0};
    std::atomic<LONG>* m_moduleLock;
};

template <typename T> class ClassFactory final : public ClassFactoryBase {
public:
    ClassFactory() : ClassFactoryBase(&moduleLockCount()) {}

protected:
    IUnknown* create() override { return new (std::nothrow) T(); }
};

// DllGetClassObject's body: the factory whose class id matches (CLASS_E_CLASSNOTAVAILABLE otherwise).
struct ClassEntry {
    const CLSID* clsid;
    IClassFactory* factory;
};
HRESULT getClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID riid, void** ppv);

}   // namespace plat::com
