// Device core B's common property object (numbers 1..14 and 501..505, texts from 1000001) as the
// kit's store reads it. The relay owns nothing; the object belongs to the service base.
#pragma once

#include "printerkit/devcore/ServiceFaces.h"

#include <string>

namespace posprinter2 {

template <class CoreProperty> class CommonPropertyRelay final : public printerkit::CSoProperty {
public:
    explicit CommonPropertyRelay(CoreProperty* to) : m_to(to) {}
    LONG GetPropertyNumber(LONG index) override { return m_to ? m_to->GetNumber(index) : 0; }
    std::u16string GetPropertyString(LONG index) override
    {
        std::u16string text;
        if (m_to) m_to->GetString(text, index);
        return text;
    }
    void SetPropertyNumber(LONG index, LONG value) override
    {
        if (m_to) m_to->SetNumber(index, value);
    }
    void SetPropertyString(LONG index, const std::u16string& value) override
    {
        if (m_to) m_to->SetString(index, value);
    }

private:
    CoreProperty* m_to;
};

}   // namespace posprinter2
