/*
 * Binds the service base's objects to the kit's faces and makes the printer's statistics and
 * preparation parts, so that callers need only forward declarations. The Bind functions return
 * owned relays around a raw pointer; the Make functions return raw pointers that the caller takes
 * over.
 */
#include "posprinterlegacy/devcore/CoreL.h"

#include "posprinterlegacy/devcore/ServiceObjectL.h"
#include "posprinterlegacy/devcore/StatisticsRelay.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"
#include "printerkit/devcore/ServiceBinding.h"

namespace posprinterlegacy::devcore {

std::unique_ptr<printerkit::CSoProperty> BindCommonProperty(::CCommonProperty* property)
{
    return std::make_unique<printerkit::CommonPropertyRelay<::CCommonProperty>>(property);
}

std::unique_ptr<printerkit::COposEvent> BindEvents(::COposEvent* events)
{
    if (!events) return nullptr;
    return std::make_unique<printerkit::EventsRelay<::COposEvent>>(events);
}

printerkit::CPtrStatistics* MakeStatistics(const std::string& deviceKeyPath)
{
    // Null when memory runs out, so test the result before running InitInstance on it.
    return new (std::nothrow) StatisticsRelay(deviceKeyPath);
}

CPtrDevicePreparationParts* MakePreparationParts() { return new CPtrDevicePreparationParts(); }

// The delete stands here, where the type is complete and its destructor known.
void PreparationPartsDeleter::operator()(CPtrDevicePreparationParts* parts) const { delete parts; }

void HandParts(CPtrDevicePreparationParts* parts, const PreparationInput& in)
{
    parts->SetParts(in.state, in.statistics, in.property, in.options, in.rcmd, in.info, in.images, in.io, in.async);
    parts->SetWaitParameters(in.messageLow, in.messageHigh, in.dropInput, 0);
    parts->SetDeviceKey(in.deviceKey);
}

}   // namespace posprinterlegacy::devcore
