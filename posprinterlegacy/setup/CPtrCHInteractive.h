// CheckHealth's interactive dialog (template 25000): the kit's dialog, whose Start runs this
// service's interactive check. The results and their texts are the kit's; closing either way
// leaves the last result, its extended code and the text in ResultCode, ResultCodeExtended and
// CheckHealthText.
#pragma once

#include "printerkit/setup/CPtrCHInteractive.h"

#include <functional>

namespace posprinterlegacy {

class CPtrCHInteractive : public printerkit::CPtrCHInteractive {
public:
    // check: the control's interactive check of a station index; none: Start does nothing.
    using Check = std::function<LONG(LONG stationIndex, LONG* ext)>;
    explicit CPtrCHInteractive(Check check, CWnd* parent = nullptr)
        : printerkit::CPtrCHInteractive(parent), m_check(std::move(check))
    {}

protected:
    LONG RunCheck(LONG stationIndex, LONG* ext) override { return m_check ? m_check(stationIndex, ext) : 0; }
    bool HasCheck() const override { return static_cast<bool>(m_check); }

private:
    Check m_check;
};

}   // namespace posprinterlegacy
