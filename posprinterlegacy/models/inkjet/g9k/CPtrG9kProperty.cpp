/*
 * Holds the printer's property values, with each slip face as a station object of its own and one
 * face at a time in the store's slip slot. InitProperties makes the stations through the virtual
 * Make methods, lets the base initialise them, then writes the model's defaults; a derived model
 * runs its base's SetModelValues first and changes what differs. Reads and writes pick out the
 * page-mode width and OCR-B ids and hand the rest to the base. The locked methods call one
 * another, so the lock must be re-enterable.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace pid = printerkit::pid;

namespace {

// Both slip faces are made with index 1, since either can sit in the slip slot; kDevice addresses
// values that belong to no station.
enum : LONG { kReceipt = 0, kSlip = 1, kJournal = 2, kDevice = -1 };

using Value = printerkit::PropertyValue;

// The QV-G9222's maker values, set after CharacterSet and the shared model values.
constexpr Value kValues[] = {
    {pid::InfoKind, 2},              {pid::ModelId, 67},           {pid::StatusRequests, 0x1111},
    {pid::CompletionRequest, 3},     {pid::ClearBufferOnError, 1}, {pid::LineStartForm, 1},
    {pid::MultiByteCommands, 1},     {pid::MemorySwitch, 1},       {pid::MaintenanceCounters, 1},
    {pid::NvGraphics, 0x60000},      {pid::FirmwareVersion, 1},    {pid::StationsReady, 0},
    {pid::MultilingualFontSetup, 1}, {pid::MultilingualFont, 0},   {pid::OcrbFont, 0},
    {pid::CompatibilityMode, 0},
};

constexpr char16_t kCharacterSets[] = u"255,437,850,852,858,860,863,865,866,998,999,1252";
constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13";

// The OCR-B values are the stations' own (the kit's store keeps another value under 0x80012).
bool isOcrbValue(LONG id) { return id == g9kid::OcrbWanted || id == g9kid::OcrbActive; }

// A failed allocation of the object comes back as null, which InitProperties turns into its 0
// result for the receipt and the front.
template <class Station> std::unique_ptr<CPtrG9kStation> make(LONG index)
{
    return std::unique_ptr<CPtrG9kStation>(new (std::nothrow) Station(index));
}

}   // namespace

CPtrG9kProperty::CPtrG9kProperty(printerkit::CSoProperty* base) : CPtrModelProperty(base) {}
CPtrG9kProperty::~CPtrG9kProperty() = default;

std::unique_ptr<CPtrG9kStation> CPtrG9kProperty::MakeReceipt() { return make<CPtrG9kStReceiptProperty>(kReceipt); }
std::unique_ptr<CPtrG9kStation> CPtrG9kProperty::MakeSlipFront() { return make<CPtrG9kStSlipProperty>(kSlip); }
std::unique_ptr<CPtrG9kStation> CPtrG9kProperty::MakeSlipBack() { return make<CPtrG9kStSlipRevProperty>(kSlip); }

// Called by InitProperties with the lock held. A later write of an id replaces an earlier one, so
// an override has to follow the base's call: on the QV-G9888 ModelId is 67 first and then 71,
// StatusRequests 0x1111 first and then 0x1131.
void CPtrG9kProperty::SetModelValues()
{
    SetPropertyString(pid::ErrorString, u"", kDevice, 1);
    SetModelCharacterSetList(kCharacterSets);
    m_lists.normal = m_lists.normalExternal = kCharacterSets;
    SetPropertyNumber(pid::CharacterSet, 437, kDevice, 1);
    SetSharedModelValues();
    printerkit::SetPropertyValues(*this, kValues, kDevice);
    SetPropertyNumber(pid::CapCharacterSet, 998, kDevice, 1);
    SetPropertyString(pid::FontTypefaceList, u"", kDevice, 1);
    SetPropertyString(pid::InternationalList, kInternational, kDevice, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", kDevice, 1);
    // Set on the members, past SetPropertyNumber, so no width mode is applied to the stations
    // here.
    m_pageModeWidthSelectable = 0;
    m_pageModeWidth = 2;
}

// Model 71: the OCR-B typeface.
void CPtrG9kProperty::SetOcrbModelValues()
{
    SetPropertyString(pid::FontTypefaceList, u"OCR-B", kDevice, 1);
    SetPropertyNumber(pid::ModelId, 71, kDevice, 1);
    SetPropertyNumber(pid::OcrbFont, 1, kDevice, 1);
}

// The model is marked failed at the start and cleared only after the last step, so each early
// return leaves it failed. A second run starts with the front active again, whichever side was in
// use.
LONG CPtrG9kProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    SetModelFailed(true);
    // These are plain pointers; the objects belong to the slip slot or to m_inactiveSlip, so the
    // pointers are cleared before those are replaced.
    m_front = m_back = nullptr;
    m_inactiveSlip.reset();
    std::unique_ptr<CPtrG9kStation> receipt = MakeReceipt(), front = MakeSlipFront(), back = MakeSlipBack();
    if (!receipt || !front) return 0;
    m_front = front.get();
    m_back = back.get();
    // Collected before the moves below, which leave the unique_ptrs null.
    CPtrG9kStation* const own[] = {receipt.get(), m_front, m_back};
    SetStation(kReceipt, std::move(receipt));
    SetStation(kSlip, std::move(front));
    if (CPtrModelProperty::InitProperties(deviceName) == 0) return 0;
    // The back is in no slot of the store, so it is initialised here and then kept as the inactive
    // face.
    if (back) {
        back->Initialise(deviceName);
        m_inactiveSlip = std::move(back);
    }
    // Asked once all the objects have been initialised; one that could not store its values fails
    // the whole model.
    for (CPtrG9kStation* s : own)
        if (s && !s->ValuesStored()) return 0;
    SetModelValues();
    SetModelFailed(false);
    return 1;
}

// Only ownership moves, so m_front and m_back stay valid. With the front active, side 2 finds the
// back in m_inactiveSlip and swaps; side 2 again finds the front there and returns, as it does on
// a model without a back. It takes no lock itself: SetPropertyNumber calls it with the lock held,
// which covers the moment when the slot is empty.
void CPtrG9kProperty::SelectSlipSide(LONG side)
{
    CPtrG9kStation* wanted = side == 2 ? m_back : m_front;
    if (!wanted || !m_inactiveSlip || m_inactiveSlip.get() != wanted) return;
    std::unique_ptr<printerkit::CPtrStCommonProperty> active = TakeStation(kSlip);
    SetStation(kSlip, std::move(m_inactiveSlip));
    m_inactiveSlip = std::move(active);
}

LONG CPtrG9kProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == PageModeWidthSelectable) return m_pageModeWidthSelectable;
    if (id == PageModeWidth) return m_pageModeWidth;
    // A station without an object reads as 0.
    if (isOcrbValue(id)) {
        printerkit::CPtrStCommonProperty* s = Station(station);
        LONG value = 0;
        if (s) s->GetPropertyNumber(id, &value, internal ? 1 : 0, 1);
        return value;
    }
    return CPtrModelProperty::GetPropertyNumber(id, station, internal);
}

void CPtrG9kProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == PageModeWidthSelectable || id == PageModeWidth) {
        if (!internal) {
            RecordResult(OPOS_E_ILLEGAL, 0);
            return;
        }
        if (id == PageModeWidthSelectable) {
            m_pageModeWidthSelectable = value;
        } else {
            // One width is kept for the whole device, while the print width mode goes only to the
            // station named in the call.
            m_pageModeWidth = value;
            ApplyWidthMode(station, value);
        }
        return;
    }
    if (isOcrbValue(id)) {
        printerkit::CPtrStCommonProperty* s = Station(station);
        LONG extended = 0;
        // Without a station object the write counts as illegal; an internal write leaves the
        // recorded result alone.
        const LONG rc = s ? s->SetPropertyNumber(id, value, &extended, internal ? 1 : 0, 1) : OPOS_E_ILLEGAL;
        if (!internal) RecordResult(rc, extended);
        return;
    }
    // The swap comes first, so the base call at the end already finds the chosen face in the slip
    // slot.
    if (id == PIDXPtr_SlpPrintSide) SelectSlipSide(value);
    if ((id == stid::SlipSideToFeed || id == stid::SlipRemovalWait) && station == kSlip) {
        // Both faces keep the marks, whichever is active; they are the service's own.
        if (m_inactiveSlip) {
            LONG extended = 0;
            m_inactiveSlip->SetPropertyNumber(id, value, &extended, 1, 1);
        }
        // An application write gets its success here and then goes on to the base as an internal
        // one.
        if (!internal) RecordResult(OPOS_SUCCESS, 0);
        internal = 1;
    }
    CPtrModelProperty::SetPropertyNumber(id, value, station, internal);
}

LONG CPtrG9kProperty::SetFontSizeType(LONG station, LONG type)
{
    std::lock_guard guard(Lock());
    if (station == kReceipt) {
        auto* receipt = dynamic_cast<CPtrG9kStation*>(Station(kReceipt));
        return receipt ? receipt->SetFontSizeType(type) : 0;
    }
    // The faces are reached through m_front and m_back, so the active side does not matter. A
    // refusal by the front ends it before the back is touched.
    if (station != kSlip || !m_front) return 0;
    const LONG front = m_front->SetFontSizeType(type);
    if (front == 0 || !m_back) return front;
    return m_back->SetFontSizeType(type);
}

// Here the width is only stored; CPtrG9333Property, and CPtrG9888Property through it, also pass it
// to a station.
void CPtrG9kProperty::ApplyWidthMode(LONG, LONG) {}

// ---- QV-G9333

CPtrG9333Property::CPtrG9333Property(printerkit::CSoProperty* base) : CPtrG9kProperty(base) { m_pageModeWidth = 1; }

std::unique_ptr<CPtrG9kStation> CPtrG9333Property::MakeReceipt() { return make<CPtrG9333StReceiptProperty>(kReceipt); }
std::unique_ptr<CPtrG9kStation> CPtrG9333Property::MakeSlipFront() { return make<CPtrG9333StSlipProperty>(kSlip); }
std::unique_ptr<CPtrG9kStation> CPtrG9333Property::MakeSlipBack() { return make<CPtrG9333StSlipRevProperty>(kSlip); }

void CPtrG9333Property::SetModelValues()
{
    CPtrG9kProperty::SetModelValues();
    SetPropertyNumber(pid::StatusRequests, 0x1131, kDevice, 1);
    // Must follow the base's call, which sets 0 and 2.
    m_pageModeWidthSelectable = 1;
    m_pageModeWidth = 1;
}

void CPtrG9333Property::ApplyWidthMode(LONG station, LONG mode)
{
    // A station object of another type fails the cast and is left as it is.
    if (station == kReceipt) {
        if (auto* receipt = dynamic_cast<CPtrG9333StReceiptProperty*>(Station(kReceipt))) receipt->SetPrintWidthMode(mode);
    } else if (station == kSlip) {
        if (auto* slip = dynamic_cast<CPtrG9333StSlipProperty*>(Station(kSlip))) slip->SetPrintWidthMode(mode);
    }
}

// ---- QV-G9666

std::unique_ptr<CPtrG9kStation> CPtrG9666Property::MakeReceipt() { return make<CPtrG9666StReceiptProperty>(kReceipt); }
std::unique_ptr<CPtrG9kStation> CPtrG9666Property::MakeSlipFront() { return make<CPtrG9666StSlipProperty>(kSlip); }

void CPtrG9666Property::SetModelValues()
{
    CPtrG9kProperty::SetModelValues();
    SetOcrbModelValues();
}

// ---- QV-G9888

std::unique_ptr<CPtrG9kStation> CPtrG9888Property::MakeReceipt() { return make<CPtrG9888StReceiptProperty>(kReceipt); }
std::unique_ptr<CPtrG9kStation> CPtrG9888Property::MakeSlipFront() { return make<CPtrG9888StSlipProperty>(kSlip); }

void CPtrG9888Property::SetModelValues()
{
    CPtrG9333Property::SetModelValues();
    // Adds OCR-B over the two-colour values; the page-mode width stays selectable and 1, as this
    // call touches neither.
    SetOcrbModelValues();
}

}   // namespace posprinterlegacy
