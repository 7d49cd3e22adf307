// The four accessors by id, station and internal mark through which shared code reaches a
// service's property store. Every service's store implements it (the kit's CPtrBaseProperty
// derives from it). A device core that reads the store through a face of the same four accessors
// gets AccessRelay: the core's face answered from the kit's holder, asked at each use; while the
// holder holds no store a read answers 0 or an empty text and a write goes nowhere.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"

#include <string>

namespace printerkit {

class PRINTERKIT_EXPORT PropertyAccess {
public:
    virtual ~PropertyAccess();
    virtual LONG GetPropertyNumber(LONG id, LONG station, LONG internal) = 0;
    virtual std::u16string GetPropertyString(LONG id, LONG station, LONG internal) = 0;
    virtual void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) = 0;
    virtual void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) = 0;
};

// Store: the holder's type (the kit's CPtrBaseProperty, or PropertyAccess itself).
template <class CoreProperty, class Store = PropertyAccess> class AccessRelay final : public CoreProperty {
public:
    explicit AccessRelay(Store** holder) : m_holder(holder) {}
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        PropertyAccess* s = store();
        return s ? s->GetPropertyNumber(id, station, internal) : 0;
    }
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override
    {
        PropertyAccess* s = store();
        return s ? s->GetPropertyString(id, station, internal) : std::u16string();
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        if (PropertyAccess* s = store()) s->SetPropertyNumber(id, value, station, internal);
    }
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override
    {
        if (PropertyAccess* s = store()) s->SetPropertyString(id, value, station, internal);
    }

private:
    PropertyAccess* store() const { return m_holder ? *m_holder : nullptr; }
    Store** m_holder;
};

}   // namespace printerkit
