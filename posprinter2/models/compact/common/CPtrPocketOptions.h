// The options of the compact families: this service's options object that answers the compact
// device values (the kit's table: CapRecNearEndSensor 8525, the model id 0x10001, the paper record
// 0x40004, head to cutter 0x40027, the paper tab 0x40032) from DWORD values of the device key at
// every call, 0 when the key or the value is missing; Pocket2's and the multi-font compact
// family's also the cut command type 0x40026 ("OptionCutterCmdType"). Every other id is the
// service's.
#pragma once

#include "posprinter2/output/CPtrOptions.h"

namespace posprinter2 {

namespace compact {
enum class CutterCmdType { Service, Registry };   // where 0x40026 comes from
}

class CPtrPocketOptions : public CPtrOptions {
public:
    CPtrPocketOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder,
                      compact::CutterCmdType cutter);
    ~CPtrPocketOptions() override;
    LONG GetOption(LONG id, LONG* value) override;

private:
    compact::CutterCmdType m_cutter;
};

}   // namespace posprinter2
