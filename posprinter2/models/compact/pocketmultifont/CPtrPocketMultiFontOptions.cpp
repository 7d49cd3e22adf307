#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontOptions.h"

namespace posprinter2 {

CPtrPocketMultiFontOptions::CPtrPocketMultiFontOptions(const std::u16string& deviceKey,
                                                       printerkit::CPtrBaseProperty** propertyHolder)
    : CPtrPocketOptions(deviceKey, propertyHolder, compact::CutterCmdType::Registry)
{}
CPtrPocketMultiFontOptions::~CPtrPocketMultiFontOptions() = default;

}   // namespace posprinter2
