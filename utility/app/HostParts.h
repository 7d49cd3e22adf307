// The composition root of the utility: the parts the application object is built from. Only the
// program and its tests include it; the parts see their faces in utility/include/IHostParts.h.
// DefaultParts.cpp binds the program's own parts to those faces.
#pragma once

#include "utility/enginemgr/HeldManager.h"
#include "utility/include/IHostParts.h"

#include <memory>
#include <string>

// Everything the application object is built from. Missing parts get the program's own.
struct HostParts {
    std::string programFolder;   // empty: the running program's folder
    std::unique_ptr<IHostAppInfo> appInfo;
    std::unique_ptr<IHostCommandLine> commandLine;
    std::unique_ptr<IHostMessageBox> messageBox;
    std::unique_ptr<IHostLocalize> localize;
    std::unique_ptr<IHostLanguage> language;
    std::unique_ptr<IModelInfoManager> modelInfo;
    std::unique_ptr<IHostDataStore> dataStore;
    std::unique_ptr<IHostConnection> connection;
    std::unique_ptr<IHostWlan> wlan;
    std::unique_ptr<IPrinterSelection> selection;
    std::unique_ptr<IHostSplash> splash;
    std::unique_ptr<IMainFrameHost> mainFrame;
    std::unique_ptr<IHostCoupon> coupon;
    bool (*isAdministrator)() = nullptr;
    // The engine managers' factory; null: the typed managers.
    ManagerFactory managerFactory = nullptr;
};

// Fills every part left empty with the program's own, for the program folder given.
void completeHostParts(HostParts& parts);

// The parts themselves, for tests that want one of them.
std::unique_ptr<IHostAppInfo> makeAppInfoPart(const std::string& programFolder);
std::unique_ptr<IHostCommandLine> makeCommandLinePart();
std::unique_ptr<IHostMessageBox> makeMessageBoxPart();
std::unique_ptr<IHostLanguage> makeLanguagePart();
std::unique_ptr<IHostConnection> makeConnectionPart(const std::string& programFolder);
std::unique_ptr<IHostSplash> makeSplashPart();
