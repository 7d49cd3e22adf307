// A device core's printer state bound to the kit's property holder. The core reads the store
// through a face of its own (CoreProperty: IsBound, GetPropertyNumber, SetPropertyNumber); the
// relay answers it from the holder, asked at each use, so the state runs unbound while the holder
// holds no store. A service instantiates BoundState with its core's classes in its devcore/
// folder; nothing here names a core.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"

#include <utility>

namespace printerkit {

template <class CoreProperty> class PropertyRelay final : public CoreProperty {
public:
    explicit PropertyRelay(CPtrBaseProperty** holder) : m_holder(holder) {}
    bool IsBound() override { return m_holder && *m_holder; }
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        return (*m_holder)->GetPropertyNumber(id, station, internal);
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        (*m_holder)->SetPropertyNumber(id, value, station, internal);
    }

private:
    CPtrBaseProperty** m_holder;
};

// The relay lives before the state it is handed to.
template <class CoreProperty> struct PropertyRelayMember {
    explicit PropertyRelayMember(CPtrBaseProperty** holder) : relay(holder) {}
    PropertyRelay<CoreProperty> relay;
};

// CoreState's constructor takes the core's property face first, then what the core wants.
template <class CoreState, class CoreProperty>
class BoundState final : private PropertyRelayMember<CoreProperty>, public CoreState {
public:
    template <class... Rest>
    explicit BoundState(CPtrBaseProperty** holder, Rest&&... rest)
        : PropertyRelayMember<CoreProperty>(holder), CoreState(&this->relay, std::forward<Rest>(rest)...)
    {}
};

}   // namespace printerkit
