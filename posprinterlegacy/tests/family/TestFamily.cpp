// The test build's family: while the module is loaded, device names with "QV-C943" get the common
// printer control with a property class that fits devsim's RC-80T, so that an application opens,
// claims, prints and cuts through the whole service.
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/service/CReDovCtl.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace {

using posprinterlegacy::CPtrCommonProperty;

// The RC-80T's receipt: 203 dpi, 576 dots a line, fonts of 12 x 24 and 9 x 17 dots (48 and 64
// characters a line), automatic status back, the process-ID response after each output, GS V cuts.
class TestReceiptProperty final : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;

    enum : LONG {
        LineCharsListReceipt = 1008003,
        DpiX = 0x40000,
        DpiY = 0x40001,
        LineWidthMax = 0x40004,
        CharWidth = 0x100000,
        CharHeight = 0x100001,
    };

    void InitProperties() override
    {
        CPtrCommonProperty::InitProperties();
        SetPropertyNumber(printerkit::pid::CapRecPresent, 1, 0, 1);
        SetPropertyNumber(printerkit::pid::CapRecPresent, 1, -1, 1);
        SetAll(0x10000, 0);
        SetAll(0x10002, 1);
        SetAll(CompletionRequest, 3);
        SetPropertyNumber(DpiX, 203, 0, 1);
        SetPropertyNumber(DpiY, 203, 0, 1);
        SetPropertyNumber(LineWidthMax, 576, 0, 1);
        SetPropertyNumber(CharWidth, 12, 0, 1);
        SetPropertyNumber(CharHeight, 24, 0, 1);
        SetPropertyNumber(CutMethod, 0x2, 0, 1);
        SetPropertyString(LineCharsListReceipt, u"48,64", 0, 1);
    }
};

class TestReceiptCtl final : public posprinterlegacy::CPtrCommonCtl {
public:
    using posprinterlegacy::CPtrCommonCtl::CPtrCommonCtl;

protected:
    CPtrCommonProperty* CreateProperty(const std::u16string& deviceName) override
    {
        return new TestReceiptProperty(deviceName);
    }
};

posprinterlegacy::CPtrCommonCtl* makeTestControl(posprinterlegacy::CReDovCtl* service, CCommonProperty* property,
                                                 COposEvent* events, const std::string& deviceName, LONG model)
{
    return new TestReceiptCtl(service, property, events, deviceName, model);
}

const bool g_registered = posprinterlegacy::CReDovCtl::OverrideFamilyCreator("CreateC943Ctl", &makeTestControl);

}   // namespace
