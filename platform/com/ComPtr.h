// Holds one reference to an interface and releases it.
#pragma once

#include "platform/com/Unknown.h"

#include <utility>

namespace plat::com {

template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference (AddRef) to p.
    explicit ComPtr(T* p) : m_p(p)
    {
        if (m_p) m_p->AddRef();
    }
    // Takes over a reference the caller owns.
    static ComPtr adopt(T* p)
    {
        ComPtr c;
        c.m_p = p;
        return c;
    }
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr& o) : m_p(o.m_p)
    {
        if (m_p) m_p->AddRef();
    }
    ComPtr& operator=(const ComPtr& o)
    {
        ComPtr(o).swap(*this);
        return *this;
    }
    ComPtr(ComPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept
    {
        ComPtr(std::move(o)).swap(*this);
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset()
    {
        if (T* p = std::exchange(m_p, nullptr)) p->Release();
    }
    T* detach() { return std::exchange(m_p, nullptr); }
    // For an out-parameter (void** for QueryInterface-style calls).
    T** put()
    {
        reset();
        return &m_p;
    }
    void** putVoid()
    {
        reset();
        return reinterpret_cast<void**>(&m_p);
    }
    void swap(ComPtr& o) noexcept { std::swap(m_p, o.m_p); }

    template <typename U> HRESULT queryInterface(REFIID iid, ComPtr<U>& out) const
    {
        if (!m_p) return E_POINTER;
        return m_p->QueryInterface(iid, out.putVoid());
    }

private:
    T* m_p = nullptr;
};

}   // namespace plat::com
