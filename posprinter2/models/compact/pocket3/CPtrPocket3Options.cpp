#include "posprinter2/models/compact/pocket3/CPtrPocket3Options.h"

namespace posprinter2 {

CPtrPocket3Options::CPtrPocket3Options(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder)
    : CPtrPocketOptions(deviceKey, propertyHolder, compact::CutterCmdType::Service)
{}
CPtrPocket3Options::~CPtrPocket3Options() = default;

}   // namespace posprinter2
