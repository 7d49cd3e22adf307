#include "printerkit/parts/CPtrBaseText.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

namespace printerkit {

CPtrBaseCtl::~CPtrBaseCtl() = default;
CPtrBaseOptions::~CPtrBaseOptions() = default;
CPtrBaseRcmd::~CPtrBaseRcmd() = default;
CPtrBaseInfo::~CPtrBaseInfo() = default;
CPtrBaseStateRealtime::~CPtrBaseStateRealtime() = default;
CPtrBaseText::~CPtrBaseText() = default;

}   // namespace printerkit
