/*
 * Builds the family's options on the compact ones, with the cutter command type fixed.
 */
#include "posprinter2/models/compact/pocket1/CPtrPocket1Options.h"

namespace posprinter2 {

// Callers cannot choose the cutter type; Service is always passed.
CPtrPocket1Options::CPtrPocket1Options(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder)
    : CPtrPocketOptions(deviceKey, propertyHolder, compact::CutterCmdType::Service)
{}
CPtrPocket1Options::~CPtrPocket1Options() = default;

}   // namespace posprinter2
