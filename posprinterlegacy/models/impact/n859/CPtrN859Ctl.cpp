/*
 * Supplies the ZJ-N859's own parts to the common control through factory overrides, which share
 * one store and one command builder by taking the addresses of the control's holders. Allocation
 * is nothrow, so a factory returns null when memory runs out.
 */
#include "posprinterlegacy/models/impact/n859/CPtrN859Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859DevicePreparationParts.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Property.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Rcmd.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Setting.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {
constexpr LONG kReceipt = 0;
}   // namespace

CPtrCommonCtl* CreateN859Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex)
{
    return new (std::nothrow) CPtrN859Ctl(service, property, events, deviceName, modelIndex);
}

// Called at this level because virtual calls made during a base destructor no longer reach this
// class's overrides.
CPtrN859Ctl::~CPtrN859Ctl() { ExitClass(); }

CPtrCommonProperty* CPtrN859Ctl::CreateProperty(printerkit::CSoProperty* base)
{
    return new (std::nothrow) CPtrN859Property(base);
}
CPtrCommonRcmd* CPtrN859Ctl::CreateRcmd() { return new (std::nothrow) CPtrN859Rcmd(&m_propertyHolder); }

CPtrIO* CPtrN859Ctl::CreateIO()
{
    return new (std::nothrow)
        CPtrN859IO(&m_propertyHolder, &m_state, &m_rcmdHolder, m_options.get(), nullptr, &m_journalStoreHolder);
}

CPtrCommonInfo* CPtrN859Ctl::CreateInfo()
{
    // The port part is passed as the pointer m_io holds now, so m_io has to be set before this
    // runs; a later change to it does not reach the info part.
    return new (std::nothrow) CPtrN859Info(&m_propertyHolder, &m_rcmdHolder, m_io.get());
}

CPtrText* CPtrN859Ctl::CreateText()
{
    return new (std::nothrow) CPtrN859Text(&m_propertyHolder, &m_rcmdHolder, m_registeredList.get(), &m_textOptions);
}

CPtrTransaction* CPtrN859Ctl::CreateTransaction(LONG stationIndex)
{
    return new (std::nothrow) CPtrN859Transaction(stationIndex, &m_propertyHolder, &m_rcmdHolder);
}

CPtrDevicePreparationParts* CPtrN859Ctl::CreatePreparationParts()
{
    return MakeN859PreparationParts(kCutter);
}

void CPtrN859Ctl::AppendInitialization(CStringEx& bytes)
{
    // Without a command builder nothing is appended, and the bytes gathered so far stay as they
    // are.
    if (m_rcmd) bytes.Append(m_rcmd->GetCommand(CPtrN859Rcmd::CmdParallelPrinting, kReceipt, 0));
}

}   // namespace posprinterlegacy
