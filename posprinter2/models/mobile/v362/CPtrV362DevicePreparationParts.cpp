/*
 * Does the paper and settings steps of the preparation with the same v362 helpers as the control,
 * each method building its own setup through SetupB.
 */
#include "posprinter2/models/mobile/v362/CPtrV362DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/V362Steps.h"

namespace posprinter2 {

using namespace plat::opos;

namespace {

constexpr printerkit::PTR_DATA_INFO kInitialRecord{-2, -2, 1, 520, -1, 0, 800, 0};

}   // namespace

LONG CPtrV362DevicePreparationParts::ReadPaperWidth(LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    printerkit::DeviceSetup setup = SetupB();
    // The settings decide here whether the printer is asked; the control's claim asks in any case.
    return v362::ReadPaperWidthIndex(setup, *m_io, mobile::SwitchAsked::BySettings, index, ext);
}

LONG CPtrV362DevicePreparationParts::SendInitialSettings(LONG* ext)
{
    *ext = 0;
    printerkit::DeviceSetup setup = SetupB();
    // A failed send returns at once, so the finishing step and the layout reading run only after
    // the settings went out.
    if (const LONG r = setup.Send(v362::InitialSettings(setup), kInitialRecord, ext); r != OPOS_SUCCESS) return r;
    FinishInitialSettings(setup);
    ReadPaperLayout();
    return OPOS_SUCCESS;
}

void CPtrV362DevicePreparationParts::ReadPaperLayout()
{
    printerkit::DeviceSetup setup = SetupB();
    v362::ReadPaperLayout(setup);
}

}   // namespace posprinter2
