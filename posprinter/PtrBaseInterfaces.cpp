#include "posprinter/PtrBaseInterfaces.h"

namespace posprinter {

CPtrBaseCtl::~CPtrBaseCtl() = default;
CPtrBaseOptions::~CPtrBaseOptions() = default;
CPtrBaseRcmd::~CPtrBaseRcmd() = default;
CPtrBaseInfo::~CPtrBaseInfo() = default;
CPtrBaseStateRealtime::~CPtrBaseStateRealtime() = default;

}   // namespace posprinter
