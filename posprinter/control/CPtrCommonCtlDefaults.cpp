// The default options applied at open: line characters and spacing per station and the character
// set, each from its option when the option is set and the station uses no extended fonts.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2;
constexpr LONG kFrontSide = 1, kBackSide = 2;

// One default: its option, and the property it goes to at which station.
struct DefaultOption {
    LONG option, property, station;
};
constexpr DefaultOption kRecLineChars{1034, PIDXPtr_RecLineChars, kReceipt};
constexpr DefaultOption kRecLineSpacing{1035, PIDXPtr_RecLineSpacing, kReceipt};
constexpr DefaultOption kSlpLineChars{1036, PIDXPtr_SlpLineChars, kSlip};
constexpr DefaultOption kSlpLineSpacing{1037, PIDXPtr_SlpLineSpacing, kSlip};
constexpr DefaultOption kSlpBackLineChars{1046, PIDXPtr_SlpLineChars, kSlip};
constexpr DefaultOption kSlpBackLineSpacing{1047, PIDXPtr_SlpLineSpacing, kSlip};
constexpr DefaultOption kCharacterSet{1039, PIDXPtr_CharacterSet, kReceipt};

// Applies one default option as an application write, when the option is set.
void applyDefault(CPtrOptions* options, CPtrBaseProperty* property, const DefaultOption& d)
{
    LONG value = -1;
    if (!options || !property || options->GetOption(d.option, &value) != 0 || value == -1) return;
    property->SetPropertyNumber(d.property, value, d.station, 0);
}

// The same for the slip's back side: the print side switches to it around the write.
void applyBackSideDefault(CPtrOptions* options, CPtrBaseProperty* property, const DefaultOption& d)
{
    if (!property || property->GetPropertyNumber(stid::CapSlpBothSidesPrint, kSlip, 1) == 0) return;
    property->SetPropertyNumber(stid::SlpPrintSide, kBackSide, kSlip, 1);
    applyDefault(options, property, d);
    property->SetPropertyNumber(stid::SlpPrintSide, kFrontSide, kSlip, 1);
}

}   // namespace

void CPtrCommonCtl::InitDefaultOptions()
{
    if (!m_property) return;
    bool handled = true;
    if (m_property->QueryStationExtendedFonts(kReceipt) == 0) {
        ApplyDefaultRecLineChars();
        ApplyDefaultRecLineSpacing();
    } else {
        handled = false;
    }
    if (m_property->QueryStationExtendedFonts(kSlip) == 0) {
        ApplyDefaultSlpLineChars();
        ApplyDefaultSlpLineSpacing();
        ApplyDefaultSlpBackLineChars();
        ApplyDefaultSlpBackLineSpacing();
    } else {
        handled = false;
    }
    if (handled && m_property->QueryStationExtendedFonts(kJournal) == 0) ApplyDefaultCharacterSet();
}

void CPtrCommonCtl::ApplyDefaultRecLineChars() { applyDefault(m_options, m_property, kRecLineChars); }

void CPtrCommonCtl::ApplyDefaultRecLineSpacing() { applyDefault(m_options, m_property, kRecLineSpacing); }

void CPtrCommonCtl::ApplyDefaultSlpLineChars() { applyDefault(m_options, m_property, kSlpLineChars); }

void CPtrCommonCtl::ApplyDefaultSlpLineSpacing() { applyDefault(m_options, m_property, kSlpLineSpacing); }

void CPtrCommonCtl::ApplyDefaultSlpBackLineChars()
{
    applyBackSideDefault(m_options, m_property, kSlpBackLineChars);
}

void CPtrCommonCtl::ApplyDefaultSlpBackLineSpacing()
{
    applyBackSideDefault(m_options, m_property, kSlpBackLineSpacing);
}

void CPtrCommonCtl::ApplyDefaultCharacterSet() { applyDefault(m_options, m_property, kCharacterSet); }

}   // namespace posprinter
