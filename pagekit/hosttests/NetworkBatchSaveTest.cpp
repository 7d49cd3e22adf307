// The batch save's build step reaching a real network page plug-in in the main frame, with the
// utility's engine manager on the simulated printer: the request the page builds carries the
// verified administrator password and the printer takes it; without the password the printer
// refuses it and keeps its tree.
#include "utility/frame/BatchSaveView.h"
#include "utility/frame/tests/FrameFixture.h"

#include "pagekit/AuthenticationDlg.h"
#include "pagekit/hosttests/EngineHost.h"

#include "platform/crypto/Crypto.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

namespace {

class EngineBroker : public frametest::FakeBroker {
public:
    int GetInterface(unsigned type, void** out) override
    {
        if (out && type == reqif::EngineManager) {
            *out = static_cast<IEngineManager*>(engines);
            return 0;
        }
        return FakeBroker::GetInterface(type, out);
    }
    CEngineManager* engines = nullptr;
};

class NetworkBatchSave : public frametest::FrameFixture, protected hosttest::EngineHost {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startEngines());
        std::filesystem::copy_file(std::string(POS_BIN_DIR) + "/tests/netauthpages/NetworkTestPage.so",
                                   m_folder + "/NetworkTestPage.so");
        m_net.engines = &engines;
        m_net.store = &m_store;
        m_net.localize.folder = m_broker.localize.folder;
        sim.printer().setSetting("Setting/NwDevInfo/PasswordAuth", "Enable");
        sim.printer().setSetting("Setting/NwDevInfo/AdminId",
                                 plat::crypto::toHex(*plat::crypto::sha256("secret")));
        sim.printer().setSetting("Setting/Buzzer/Time", "1");
        m_block.nAuthState = 3;
        plat::ui::setModalHandler([this](HWND dlg) {
            ++dialogs;
            plat::ui::user::typeText(plat::ui::find::control(dlg, authdlg::IDC_AUTH_PASSWORD), u"secret");
            plat::ui::user::click(plat::ui::find::control(dlg, IDOK));
        });
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        if (CMainFrame* f = m_host ? m_host->Frame() : nullptr) f->DestroyWindow();
        m_host.reset();
        plat::win::pumpUntilIdle();
        engines.ReleaseManager(enginetype::DeviceInfo);
        FrameFixture::TearDown();
    }
    CMainFrame* openFrame()
    {
        FrameContext ctx;
        ctx.programFolder = m_folder;
        ctx.logPixels = 96;
        m_host = std::make_unique<CMainFrameHost>(ctx);
        // Not connected: the status pane does not read the printer at start-up.
        m_host->Attach(&m_net, &m_block, [] { return DWORD{1}; });
        m_host->RegisterTemplate();
        if (!m_host->ProcessShellCommand()) return nullptr;
        m_host->ShowMainFrame();
        return m_host->Frame();
    }

    EngineBroker m_net;
    int dialogs = 0;
};

TEST_F(NetworkBatchSave, TheRequestCarriesTheVerifiedPassword)
{
    writeMenu("MENUITEM.DAT", {{1, 1, 0, "NetworkTestPage.so", "MENU_6"}});
    CMainFrame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    const MenuItemList& items = tree()->ShownItems();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(info->Load(), 1);
    EXPECT_EQ(batchsave::CallAll(&items, pagefn::TakesPartInBatch, 0), 1);

    ASSERT_EQ(batchsave::CallAll(&items, pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(m_block.nAuthState, 0);
    ASSERT_EQ(info->SetDeviceInfo(1), 1);
    EXPECT_EQ(sim.printer().setting("Setting/Buzzer/Time"), "9") << "landed in the printer's tree";

    // While the host saves a file the request goes without the password: refused, tree unchanged.
    sim.printer().setSetting("Setting/Buzzer/Time", "1");
    m_block.bSavingFile = 1;
    ASSERT_EQ(batchsave::CallAll(&items, pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(dialogs, 1) << "verified once for the run";
    EXPECT_EQ(info->SetDeviceInfo(1), -5000);
    EXPECT_EQ(sim.printer().setting("Setting/Buzzer/Time"), "1");
    m_block.bSavingFile = 0;
}

}   // namespace
