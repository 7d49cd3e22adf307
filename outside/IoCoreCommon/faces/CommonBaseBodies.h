// The bodies of what device core B's and the legacy base's service bases do alike
// (CommonBaseFace.h): the property object, opening with the device key's common values, freezing
// and queueing, the waits, the text conversion, the state check and the empty slots. Included by
// each base's SoBase.cpp inside its namespace after ServiceBaseBodies.h; the base defines
// CSoBase::KnownKind and CSoBase::ReadOwnValues.

// ---- CCommonProperty

struct CCommonProperty::Data {
    iocore::PropertyStore store;
};

CCommonProperty::CCommonProperty() : m_d(std::make_unique<Data>()) {}
CCommonProperty::~CCommonProperty() = default;
LONG CCommonProperty::GetNumber(LONG id) { return m_d->store.number(id); }

LONG CCommonProperty::GetString(std::u16string& out, LONG id)
{
    auto text = m_d->store.text(id);
    out = text.value_or(u"");
    return text ? 0 : 1;
}

void CCommonProperty::SetNumber(LONG id, LONG value) { m_d->store.setNumber(id, value); }
void CCommonProperty::SetString(LONG id, const std::u16string& value) { m_d->store.setText(id, value); }
void CCommonProperty::Reset() { m_d->store.clear(); }

// ---- CSoBase

void CSoBase::Construct()
{
    m_property = new CCommonProperty();
    m_control = new iocore::ControlLink();
}

LONG CSoBase::OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG kind,
                       LONG option)
{
    using namespace plat::opos;
    if (m_open) return OPOS_E_ILLEGAL;
    if (!KnownKind(kind, option)) return OPOS_E_ILLEGAL;
    std::u16string cls = plat::toUtf16(deviceClass ? deviceClass : "");
    std::u16string name = plat::toUtf16(logicalName ? logicalName : "");
    if (cls.empty() || name.empty()) return OPOS_E_NOEXIST;
    auto key = iocore::DeviceKey::open(cls + u"\\" + name);
    if (!key) return OPOS_E_NOEXIST;
    m_logicalName = name;
    m_deviceKey = cls + u"\\" + name;
    m_kind = kind;
    m_option = option;
    m_traceSwitch = key->number(u"Trace", 0);
    m_optionA = key->number(u"OptionA", 0);
    m_optionB = key->number(u"OptionB", 0);
    m_optionC = key->number(u"OptionC", 0);
    m_unicodeFlag = key->number(u"Unicode", 0);
    m_standAloneFlag = key->number(u"StandAlone", 0);
    m_multiInterfaceFlag = key->number(u"MultiInterface", 0);
    m_sharedUsbFlag = key->number(u"SharedUSB", 0);
    m_portOwnerFlag = key->number(u"PortOwner", 0);
    m_keepOfflineFlag = key->number(u"KeepOffline", 0);
    m_deferredAutoDisable = key->number(u"DeferredAutoDisable", 0);
    ReadOwnValues(*key);
    m_openResult = 0;
    startTraceAndEvents(this, m_trace, m_events, m_deviceKey);
    m_control->set(control);
    return OPOS_SUCCESS;
}

void CSoBase::Freeze(LONG freeze)
{
    if (m_property) m_property->SetNumber(plat::opos::PIDX_FreezeEvents, freeze ? 1 : 0);
    if (m_events) m_events->Freeze(freeze != 0);
}

#include "outside/IoCoreCommon/faces/EventWaitBodies.h"

LONG CSoBase::ConvertToBinary(const std::u16string& text, CoreBytes& bytes)
{
    using namespace plat::opos;
    bytes.clear();
    LONG mode = m_property ? m_property->GetNumber(PIDX_BinaryConversion) : 0;
    switch (mode) {
    case 0:
        for (char16_t c : text) bytes += static_cast<char>(c & 0xFF);
        return OPOS_SUCCESS;
    case 1:   // two characters 0x30..0x3F per byte: high nibble, low nibble
        if (text.size() % 2) return OPOS_E_ILLEGAL;
        for (size_t i = 0; i < text.size(); i += 2) {
            char16_t hi = text[i], lo = text[i + 1];
            if (hi < 0x30 || hi > 0x3F || lo < 0x30 || lo > 0x3F) return OPOS_E_ILLEGAL;
            bytes += static_cast<char>(((hi - 0x30) << 4) | (lo - 0x30));
        }
        return OPOS_SUCCESS;
    case 2:   // three decimal digits per byte
        if (text.size() % 3) return OPOS_E_ILLEGAL;
        for (size_t i = 0; i < text.size(); i += 3) {
            int v = 0;
            for (size_t k = 0; k < 3; ++k) {
                char16_t c = text[i + k];
                if (c < u'0' || c > u'9') return OPOS_E_ILLEGAL;
                v = v * 10 + (c - u'0');
            }
            if (v > 255) return OPOS_E_ILLEGAL;
            bytes += static_cast<char>(v);
        }
        return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoBase::ConvertToBinary(const std::string& text, CoreBytes& bytes)
{
    std::u16string wide;
    for (unsigned char c : text) wide += static_cast<char16_t>(c);
    return ConvertToBinary(wide, bytes);
}

LONG CSoBase::CheckState(LONG mask)
{
    using namespace plat::opos;
    if ((mask & kMustBeOpen) && !m_open) return OPOS_E_CLOSED;
    if ((mask & kMustBeClaimed) && (!m_property || !m_property->GetNumber(PIDX_Claimed)))
        return OPOS_E_NOTCLAIMED;
    if ((mask & kMustBeEnabled) && (!m_property || !m_property->GetNumber(PIDX_DeviceEnabled)))
        return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

void CSoBase::PMDataEvent(const BYTE*, LONG) {}
void CSoBase::PMNotifyEvent(LONG, const BYTE*, LONG) {}
void CSoBase::PMPortEvent(LONG) {}
void CSoBase::PMPowerEvent(LONG) {}
void CSoBase::PMSendEvent(LONG, LONG, LONG, LONG) {}
void CSoBase::ProcessEvents() {}
