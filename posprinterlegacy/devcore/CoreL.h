// Where the legacy printer service meets its service base. The control, the family creators and
// the selection hold the service object, the base's common property object and event queue by
// pointer only (declared below, as the base declares them) and use them through the kit's faces the functions here bind;
// only devcore/ and the service object (ServiceObjectL.h) include the base's headers.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <string>

namespace servicebasel {
class CCommonProperty;
class COposEvent;
class CSoBase;
}   // namespace servicebasel

using servicebasel::CCommonProperty;
using servicebasel::COposEvent;
using servicebasel::CSoBase;

namespace printerkit {
class COposEvent;
class CPtrAsync;
class CPtrBaseProperty;
class CPtrBaseState;
class CPtrCommonRcmd;
class CPtrIO;
class CPtrOptions;
class CPtrStatistics;
class CSoProperty;
}   // namespace printerkit

namespace posprinterlegacy {
class CPtrCommonInfo;
class CPtrDevicePreparationParts;   // service/CPtrDevicePreparationParts.h
class CPtrPreparedImages;
}   // namespace posprinterlegacy

namespace posprinterlegacy::devcore {

// The base's common property object as the kit reads and writes it: 0, an empty text and no write
// while there is none (property may be null). The object stays the base's.
std::unique_ptr<printerkit::CSoProperty> BindCommonProperty(::CCommonProperty* property);
// The base's event queue as the kit's parts queue on it (null for null).
std::unique_ptr<printerkit::COposEvent> BindEvents(::COposEvent* events);

// The printer's statistics object of a device key ("POSPrinter\<logical name>"), as the kit's
// face; its InitInstance is the caller's to run.
printerkit::CPtrStatistics* MakeStatistics(const std::string& deviceKeyPath);

// The common printer's parts of the shared-device preparation, and their deletion (a family's
// own parts go the same way).
CPtrDevicePreparationParts* MakePreparationParts();
struct PreparationPartsDeleter {
    void operator()(CPtrDevicePreparationParts* parts) const;
};

// What the control hands the preparation parts before each preparation (none of it owned).
struct PreparationInput {
    printerkit::CPtrBaseState* state;
    printerkit::CPtrStatistics* statistics;
    printerkit::CPtrBaseProperty* property;
    printerkit::CPtrOptions* options;
    printerkit::CPtrCommonRcmd* rcmd;
    CPtrCommonInfo* info;
    CPtrPreparedImages* images;
    printerkit::CPtrIO* io;
    printerkit::CPtrAsync* async;
    LONG messageLow, messageHigh, dropInput;
    std::u16string deviceKey;   // "POSPrinter\<logical name>"
};
void HandParts(CPtrDevicePreparationParts* parts, const PreparationInput& input);

}   // namespace posprinterlegacy::devcore
