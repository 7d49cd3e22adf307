/*
 * Sends the slip set-up string on a shared device, with the same Y3kSetupForm that the control
 * uses at claim time.
 */
#include "posprinter/models/slip/y3k/CPtrY3kDevicePreparationParts.h"

namespace posprinter {

CPtrY3kDevicePreparationParts::~CPtrY3kDevicePreparationParts() = default;

LONG CPtrY3kDevicePreparationParts::InitializeDevice(LONG* ext)
{
    return SendSlipSetupSequence(Setup(), m_info, m_rcmd, Y3kSetupForm(), ext);
}

}   // namespace posprinter
