#include "posprinter2/models/compact/pocket2/CPtrPocket2Options.h"

namespace posprinter2 {

CPtrPocket2Options::CPtrPocket2Options(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder)
    : CPtrPocketOptions(deviceKey, propertyHolder, compact::CutterCmdType::Registry)
{}
CPtrPocket2Options::~CPtrPocket2Options() = default;

}   // namespace posprinter2
