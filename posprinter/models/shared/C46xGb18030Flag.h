// The GB18030 flag of the multi-byte property classes, used by the standard C46x and the wide C132
// families.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <mutex>

namespace posprinter {

// The GB18030 flag (0x80012) of the multi-byte classes: its own member, read and written whatever
// station index and flag the caller gives; 0 until the device preparation writes it.
template <class Base> class C46xGb18030Flag : public Base {
public:
    using Base::Base;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        std::lock_guard guard(this->Lock());
        return id == pid::Gb18030 ? m_gb18030 : Base::GetPropertyNumber(id, station, internal);
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        std::lock_guard guard(this->Lock());
        if (id == pid::Gb18030)
            m_gb18030 = value != 0 ? 1 : 0;
        else
            Base::SetPropertyNumber(id, value, station, internal);
    }

private:
    LONG m_gb18030 = 0;
};

}   // namespace posprinter
