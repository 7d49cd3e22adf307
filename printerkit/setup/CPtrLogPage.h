// The "Status Log" page: which printer states are logged (errors, offline), the log file and its
// maximum size.
//
// The file path keeps the form "C:\folder\file.log" and is checked whenever it is written, the
// boxes checked or not: a drive root path without doubled or trailing backslashes, whose last
// component is a safe file name (the device core keeps only that name, in its own log folder).
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrLogPage : public CPropertyPage {
public:
    explicit CPtrLogPage(CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

    // The folder of the default log file: "TemporaryDir" of the kit when it is a valid path, else "C:".
    static std::u16string GetTemporaryDir();
    static bool IsValidLogPath(const std::u16string& path);

protected:
    setup::DeviceValues m_device{nullptr};
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    int m_maxSize = 100;

private:
    void OnClickLogType();
    void OnBrowse();
};

}   // namespace printerkit
