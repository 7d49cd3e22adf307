/*
 * Wraps one selection dialog object so that a caller can show it, or work on its ports without
 * showing it, through IPrinterSelection. Prepare comes first: it hands over the host objects, the
 * shared block and the routine that runs the add-port dialog. The other calls reach the same
 * dialog object, so the filter and the chosen port carry over between calls. TestPort and OpenPort
 * act on the port entry held in the block.
 */
#include "utility/select/PrinterSelection.h"

#include "utility/addport/AddPortDlg.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IRequestApp.h"
#include "utility/select/PrinterSelectDlg.h"

namespace {

class CPrinterSelection final : public IPrinterSelection {
public:
    void Prepare(const SelectionContext& context, const SharedAppInfo& block) override
    {
        CPrinterSelectDlg::Host host;
        host.messageBox = context.messageBox;
        host.commandLine = context.commandLine;
        host.appInfo = context.appInfo;
        host.modelInfo = context.modelInfo;
        host.broker = context.broker;
        host.wlan = context.wlan;
        host.portLibrary = context.portLibrary;
        if (context.connection)
            host.connection = static_cast<IConnectionManager*>(context.connection->BrokerFace());
        host.deviceInfo = TypedDeviceInfo(context);
        m_dialog.SetHost(host);
        m_dialog.SetAppInfo(block);
        // The runner is called after Prepare has returned, so it keeps its own copy of host. The
        // caller's record is written on OK only; after a cancel it still holds what it held
        // before.
        m_dialog.SetAddPortRunner([this, host](const std::u16string& caption, PortEntry& record) {
            CAddPortDlg dialog(&m_dialog);
            dialog.m_pBroker = host.broker;
            dialog.m_pMessageBox = host.messageBox;
            dialog.m_pWlan = host.wlan;
            dialog.m_caption = caption;
            const INT_PTR result = dialog.DoModal();
            if (result == IDOK) record = dialog.m_result;
            return result;
        });
    }
    SharedAppInfo& Block() override { return m_dialog.AppInfo(); }
    void SetDriverFilter(const std::u16string& driverName) override { m_dialog.SetDriverFilter(driverName); }
    void SetPrinterName(const std::u16string& printerName) override { m_dialog.SetPrinterName(printerName); }
    bool FindPortByName(const std::u16string& portName) override
    {
        return m_dialog.FindPortByName(portName) != nullptr;
    }
    void SelectPort(const PortEntry& entry) override { m_dialog.SelectPort(&entry); }
    DWORD TestPort() override { return m_dialog.TestPort(&m_dialog.AppInfo().portEntry); }
    DWORD OpenPort() override { return m_dialog.OpenPort(&m_dialog.AppInfo().portEntry); }
    bool DoModal() override { return m_dialog.DoModal() == IDOK; }
    std::u16string GetSelectedPrinterName() override
    {
        // The buffer is not initialised, so it is read only when the dialog reports that it found
        // a name.
        char16_t buffer[MAX_PATH];
        return m_dialog.GetSelectedPrinterName(buffer) ? std::u16string(buffer) : std::u16string();
    }
    DWORD LastTestResult() override { return m_dialog.LastResult(); }

private:
    // The plain binding of the engine manager offers the callback face only: no device operations.
    static IDeviceInfoManager* TypedDeviceInfo(const SelectionContext& context)
    {
        if (!context.deviceInfoManager || !context.broker) return nullptr;
        void* engines = nullptr;
        context.broker->GetInterface(reqif::EngineManager, &engines);
        // Null here means no engine manager or one of another class, and the device information is
        // then handed on. Only a CEngineManager that says it gives no typed faces turns the result
        // into null.
        auto* concrete = dynamic_cast<CEngineManager*>(static_cast<IEngineManager*>(engines));
        if (concrete && !concrete->HandsOutTypedFaces()) return nullptr;
        return static_cast<IDeviceInfoManager*>(context.deviceInfoManager);
    }

    CPrinterSelectDlg m_dialog;
};

}   // namespace

std::unique_ptr<IPrinterSelection> makePrinterSelection() { return std::make_unique<CPrinterSelection>(); }
