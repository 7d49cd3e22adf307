// A fresh machine root and program folder for each test of the application object, with the data
// files the start-up reads, and doubles of the printer selection, the main frame and the language
// store.
#pragma once

#include "utility/app/QVUtilHost.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/MessageBox.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace apptest {

inline std::string binFolder() { return POS_BIN_DIR; }

// What the printer-selection double does.
struct SelectionScript {
    bool portFound = false;
    bool modalOk = false;
    DWORD test = 0;
    DWORD open = 0;
    DWORD lastTest = 0;
    // Left empty, the dialog keeps the language folder it was given.
    std::u16string langFolderAfter;   // the dialog moves the language folder (non-empty)
    int modalCalls = 0;
    int openCalls = 0;
    std::u16string selectedPath;
    int prepared = 0;
};

// Answers the host from a SelectionScript that the test keeps. The double holds the script by
// reference, so a test can still change the answers after the host has taken the double over, and
// can read the counts afterwards. The script must outlive the host.
class ScriptedSelection final : public IPrinterSelection {
public:
    explicit ScriptedSelection(SelectionScript& s) : m_s(s) {}
    void Prepare(const SelectionContext&, const SharedAppInfo& block) override
    {
        ++m_s.prepared;
        // The block is copied byte by byte, so what the double changes later stays in its own
        // copy, which is reached through Block().
        std::memcpy(&m_block, &block, sizeof block);
    }
    SharedAppInfo& Block() override { return m_block; }
    void SetDriverFilter(const std::u16string&) override {}
    void SetPrinterName(const std::u16string&) override {}
    bool FindPortByName(const std::u16string&) override { return m_s.portFound; }
    void SelectPort(const PortEntry& e) override
    {
        m_block.portEntry = e;
        // Noted in the script as well, where the test can read it without going through the host.
        m_s.selectedPath = e.szPortPath;
    }
    DWORD TestPort() override { return m_s.test; }
    DWORD OpenPort() override
    {
        ++m_s.openCalls;
        return m_s.open;
    }
    bool DoModal() override
    {
        ++m_s.modalCalls;
        if (!m_s.langFolderAfter.empty()) {
            // Clearing the whole field first supplies the terminator, since the copy below moves
            // only the characters, two bytes each: a folder of 10 characters is 20 bytes. The text
            // must be shorter than the field.
            std::memset(m_block.szLangFolder, 0, sizeof m_block.szLangFolder);
            std::memcpy(m_block.szLangFolder, m_s.langFolderAfter.c_str(), m_s.langFolderAfter.size() * 2);
        }
        // The folder above is moved before this answer, so a cancelled dialog leaves it changed in
        // the block too.
        return m_s.modalOk;
    }
    std::u16string GetSelectedPrinterName() override { return u"Queue 1"; }
    DWORD LastTestResult() override { return m_s.lastTest; }

private:
    SelectionScript& m_s;
    SharedAppInfo m_block{};
};

// Kept by the test and shared with the frame double by reference, in the same way as
// SelectionScript.
struct FrameScript {
    bool shellOk = true;
    int shown = 0;
};

class ScriptedFrame final : public IMainFrameHost {
public:
    explicit ScriptedFrame(FrameScript& s) : m_s(s) {}
    void RegisterTemplate() override {}
    bool ProcessShellCommand() override { return m_s.shellOk; }
    void ShowMainFrame() override { ++m_s.shown; }
    // Stays false even after ShowMainFrame; whether the frame was shown is read from the count in
    // the script.
    bool HasMainFrame() override { return false; }

private:
    FrameScript& m_s;
};

// The language store with texts a test gives per section over those of the files.
class ScriptedLanguage final : public IHostLanguage {
public:
    using Texts = std::map<std::u16string, std::map<int, std::u16string>>;
    explicit ScriptedLanguage(Texts texts) : m_texts(std::move(texts)) {}
    std::unique_ptr<ISectionTexts> OpenSection(const std::u16string& folder, int langId, int fallback,
                                               const std::u16string& section) override
    {
        // The real store is asked first. A section it cannot open stays absent, even if the test
        // gave texts for it.
        auto base = m_basic->OpenSection(folder, langId, fallback, section);
        if (!base) return nullptr;
        // A section without texts of the test gets an empty map here, so its lookups all go on to
        // the real store. The section takes a copy of the texts and does not depend on this object
        // afterwards.
        return std::make_unique<Section>(std::move(base), m_texts[section]);
    }

private:
    struct Section final : ISectionTexts {
        Section(std::unique_ptr<ISectionTexts> b, std::map<int, std::u16string> t)
            : base(std::move(b)), texts(std::move(t))
        {}
        bool LookupMessage(int id, std::u16string& out) const override
        {
            if (auto it = texts.find(id); it != texts.end()) {
                out = it->second;
                return true;
            }
            return base->LookupMessage(id, out);
        }
        std::unique_ptr<ISectionTexts> base;
        std::map<int, std::u16string> texts;
    };
    std::unique_ptr<IHostLanguage> m_basic = makeLanguagePart();
    Texts m_texts;
};

// The assertion needs a function returning void. When it fails it leaves only this helper: the
// failure is recorded, but the calling test runs on.
inline void writeText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(suitetest::writeText(path, text));
}

// The mode matters for files that are loaded or run from the copy; the callers pass 0755 for
// those.
inline void copyFile(const std::string& from, const std::string& to, unsigned mode = 0644)
{
    ASSERT_TRUE(suitetest::copyFile(from, to, mode));
}

// The fresh root, the program folder, and the files in it.
class HostFixture : public ::testing::Test {
protected:
    // A derived fixture has to call this first, because the folders it copies into are known only
    // afterwards.
    void SetUp() override
    {
        m_install.emplace("apptest");
        m_base = m_install->base();
        m_root = m_install->root();
        m_program = m_install->program();
        ASSERT_TRUE(plat::createDirectories(plat::joinPath(m_program, "LANG")));
        writeAppInfo("RC-80", "");
        writeText(plat::joinPath(m_program, "SETTING.INI"), "[LANGUAGE]\r\nLANGID=0409\r\n");
        writeText(plat::joinPath(m_program, "LANG/0409.DAT"), "[QV_UTILITY_APP_MSG]\r\n");
        for (const char* m : {"ModelInfo_RC-80.json", "ModelInfo_RC-Series.json"})
            copyFile(plat::joinPath(binFolder(), m), plat::joinPath(m_program, m));
        // Boxes answer themselves, so no test waits for a person. The record of boxes is not part
        // of the fixture, so it is cleared before and after each test; otherwise boxTexts could
        // return those of an earlier one.
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
    }
    void TearDown() override
    {
        plat::ui::clearMessageBoxes();
        m_install.reset();
    }

    // The extra lines follow directly after the keys of [common], so they must open with a section
    // header of their own, such as [Port], unless they belong to [common].
    void writeAppInfo(const std::string& model, const std::string& extra)
    {
        writeText(plat::joinPath(m_program, "AppInfo.ini"),
                  "[common]\r\nUtilityName=PosUtility\r\nModelName=" + model + "\r\n" + extra);
    }

    // A host over the program folder with the selection and frame doubles; other parts as given.
    std::unique_ptr<CQVUtilHost> makeHost(HostParts parts = {})
    {
        // The program folder is always the fixture's, while the parts below are filled in only
        // where the test gave none. The doubles refer to m_selection and m_frame, so the host must
        // be gone before the fixture is.
        parts.programFolder = m_program;
        if (!parts.selection) parts.selection = std::make_unique<ScriptedSelection>(m_selection);
        if (!parts.mainFrame) parts.mainFrame = std::make_unique<ScriptedFrame>(m_frame);
        // Answered with yes by default, so the result does not depend on the account that runs the
        // tests.
        if (!parts.isAdministrator) parts.isAdministrator = [] { return true; };
        return std::make_unique<CQVUtilHost>(std::move(parts));
    }

    static std::vector<std::u16string> args(std::initializer_list<const char*> list)
    {
        std::vector<std::u16string> out;
        for (const char* a : list) out.push_back(plat::toUtf16(a));
        return out;
    }

    static std::vector<std::u16string> boxTexts()
    {
        std::vector<std::u16string> out;
        for (const auto& r : plat::ui::messageBoxes()) out.push_back(r.text);
        return out;
    }

    // Optional, because the installation is made in SetUp and dropped in TearDown and not with the
    // fixture object.
    std::optional<suitetest::Installation> m_install;
    std::string m_base, m_root, m_program;
    SelectionScript m_selection;
    FrameScript m_frame;
};

}   // namespace apptest
