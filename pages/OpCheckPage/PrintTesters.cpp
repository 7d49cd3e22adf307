/*
 * Composes and sends the print tests: a sample page, the character tables and the stored logos.
 * The page sets a tester's parameters first, and Run then does the work. The sample page is
 * collected in the printer-test manager's buffer and sent in one go, with line widths looked up in
 * the model data by a path that ColumnKey builds. Logos take another way: CPrintLogoManager loads
 * a library from the program folder, hands it the port, and prints the entries of a plug-in data
 * block one by one.
 */
#include "pages/OpCheckPage/PrintTesters.h"

#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IPluginDataMgr.h"
#include "utility/include/IQVComm.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/include/IPortLibrary.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/Frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace opcheck {

namespace {

constexpr BYTE kLF = 0x0A;
constexpr int kPatternHeight = 64;

// Gives an empty string when there is no model or no such entry, so callers need no error path:
// Columns turns that into 0, and ColumnKey leaves the default width out.
std::string modelText(IModelInfoManager* model, const std::string& path)
{
    char value[32] = {};
    char option[32] = {};
    if (!model || !model->GetByPathA(path.c_str(), value, sizeof value, option, sizeof option)) return {};
    return value;
}

// Numbers 100 to 102 are not paper widths but the stations that RunPrintTester encodes as paper.
// Null makes ColumnKey use the model's default width.
const char* paperSuffix(int paper)
{
    switch (paper) {
    case 2: return "/58mm";
    case 3: return "/60mm";
    case 4: return "/69_5mm";
    case 5: return "/76mm";
    case 6: return "/80mm";
    case 7: return "/82_5mm";
    case 100: return "/Slip";
    case 101: return "/Validation";
    case 102: return "/Endorsement";
    default: return nullptr;
    }
}

void lineFeed(IPrinterTestManager* test) { test->AppendBytes(&kLF, 1); }

}   // namespace

// Builds the model path of a column count. Paper 6 with emulation 0, resolution 203 and
// dpiMultiple gives "PaperWidth/80mm_203/Standard/Column"; an unknown paper with default "80mm",
// emulation 1 and no dpiMultiple gives "PaperWidth/80mm/Emulation/Column". The caller appends the
// font.
std::string ColumnKey(int paper, int emulation, int resolution, const std::string& defaultWidth,
                      bool dpiMultiple)
{
    std::string key = "PaperWidth";
    if (const char* suffix = paperSuffix(paper)) {
        key += suffix;
    } else if (!defaultWidth.empty()) {
        // The model names its default width as an entry ("80mm"): it is a segment of its own.
        if (defaultWidth.front() != '/') key += '/';
        key += defaultWidth;
    }
    if (dpiMultiple) key += "_" + std::to_string(resolution);
    key += emulation == 1 ? "/Emulation" : "/Standard";
    key += "/Column";
    return key;
}

// ---- test printing ----

int CBasicPrintTester::SetParameters(const PrintTestParameters* parameters)
{
    // Copies the values, so the caller's structure may go away afterwards; null keeps the earlier
    // ones.
    if (parameters) m_parameters = *parameters;
    return kDone;
}

int CBasicPrintTester::Columns(const std::string& key) const
{
    return std::atoi(modelText(m_pModel, key).c_str());
}

int CBasicPrintTester::Run()
{
    if (!m_pTest) return kNoManager;
    const PrintTestParameters& p = m_parameters;
    Step(10);
    // Everything below only adds to the manager's buffer, and PrintBuffer sends it. Clearing first
    // keeps leftovers of an earlier run off this page.
    m_pTest->ClearBuffer();
    if (p.station == kStationReceipt) {
        int width = 0;
        char option[32] = {};
        // Packs paper and emulation into one entry number: paper 6 with emulation 1 gives 0x10106.
        // If the model lacks the entry, the width is 0.
        const DWORD entry = DWORD(p.paper & 0xFF) | 0x100u | (DWORD(p.emulation) << 16);
        if (!m_pModel || !m_pModel->GetInt(entry, &width, option, sizeof option)) width = 0;
        m_pTest->AddGraphicPattern(width, kPatternHeight);
        lineFeed(m_pTest);
    }
    Step(20);
    m_pTest->AddDateTime(1, 1);
    lineFeed(m_pTest);
    Step(30);
    const std::string key =
        ColumnKey(p.paper, p.emulation, p.resolution, modelText(m_pModel, "PaperWidth/Default"),
                  m_pModel && m_pModel->Exists("DPI/Multiple"));
    const int columnsA = Columns(key + "/FontA");
    const int columnsB = Columns(key + "/FontB");
    // The receipt gets five lines per font, the other stations two; the graphic pattern and the
    // barcode sample are for the receipt only.
    const int lines = p.station == kStationReceipt ? 5 : 2;
    if (p.station == kStationEndorsement) m_pTest->AddSwitchCommand(0);
    m_pTest->AddRollingPattern(0, columnsA, lines);
    lineFeed(m_pTest);
    m_pTest->AddRollingPattern(1, columnsB, lines);
    lineFeed(m_pTest);
    Step(40);
    if (p.station == kStationReceipt) {
        m_pTest->AddBarcodeSample();
        lineFeed(m_pTest);
    }
    Step(50);
    Step(70);
    const int result = m_pTest->PrintBuffer(1);
    Step(100);
    return result;
}

// ---- font printing ----

int CFontPrintTester::Run()
{
    if (!m_pTest) return kNoManager;
    const int result = m_pTest->PrintCharacterTest(1, 1);
    // Waits whatever the result was, which keeps the worker, and with it the page's run, from
    // ending right after the call.
    plat::sleepMs(kAfterTablesMs);
    return result;
}

// ---- logo printing ----

CPrintLogoManager::CPrintLogoManager(IQVComm* port, std::string folder, ProgressFn fn, void* context,
                                     int station)
    : m_port(port), m_folder(std::move(folder)), m_progress(fn), m_context(context), m_station(station)
{}

void CPrintLogoManager::Clear()
{
    m_initialize = nullptr;
    m_finalize = nullptr;
    m_register = nullptr;
    m_unregister = nullptr;
    m_printNvg = nullptr;
    m_cut = nullptr;
}

// Succeeds only with every function found and a handle obtained. Until then each failure frees the
// module and resets m_module, because Unload and PrintLogos take a non-null m_module to mean that
// all pointers and the handle are usable.
bool CPrintLogoManager::Load()
{
    Unload();
    // Only the program folder's copy, by its absolute path: never one a search path finds.
    m_module = plat::loadModuleFromFolder(m_folder, kLibraryFile);
    if (!m_module) return false;
    m_initialize = plat::symbol<InitializeFn>(m_module, "Initialize");
    m_finalize = plat::symbol<FinalizeFn>(m_module, "Finalize");
    m_register = plat::symbol<RegisterCallbackFn>(m_module, "RegisterCallback");
    m_unregister = plat::symbol<UnregisterCallbackFn>(m_module, "UnregisterCallback");
    m_printNvg = plat::symbol<TestPrintNVGFn>(m_module, "TestPrintNVG");
    m_cut = plat::symbol<SendPartialCutFn>(m_module, "SendPartialCut");
    bool complete = m_initialize && m_finalize && m_register && m_unregister && m_printNvg && m_cut;
    // These four are not called here, but a library without them is refused as incomplete.
    for (const char* name : {"TestPrintNVBI", "ExTestPrintNVG", "ExSendPartialCut", "ExSelectSheet"})
        complete = complete && GetProcAddress(m_module, name) != nullptr;
    if (!complete) {
        FreeLibrary(m_module);
        m_module = nullptr;
        Clear();
        return false;
    }
    m_handle = m_initialize(static_cast<void*>(m_port));
    if (!m_handle) {
        FreeLibrary(m_module);
        m_module = nullptr;
        Clear();
        return false;
    }
    if (m_progress) m_register(m_handle, m_progress, m_context);
    return true;
}

// The order is fixed: unregistering needs the live handle, finalizing ends it, and both functions
// live in the module, so it is freed last. The pointers are cleared because they would point into
// unloaded code.
void CPrintLogoManager::Unload()
{
    if (!m_module) return;
    m_unregister(m_handle);
    m_progress = nullptr;
    m_finalize(&m_handle);
    m_handle = nullptr;
    FreeLibrary(m_module);
    m_module = nullptr;
    Clear();
}

int CPrintLogoManager::PrintLogos(const BYTE* entries, int count, bool cutAfter)
{
    if (!m_module) return kNoManager;
    if (!entries || count < 1) return kNoObject;
    // A blank raster graphic of 8 x 240 dots, stored and printed: the logos start below it.
    std::vector<BYTE> blank{0x1D, 0x38, 0x4C, 0xFA, 0x00, 0x00, 0x00, 0x30, 0x70,
                            0x30, 0x01, 0x01, 0x31, 0x08, 0x00, 0xF0, 0x00};
    // Eight dots are one byte per row, so 240 rows take 240 zero bytes. The size given in the
    // header above has to change with this number.
    blank.insert(blank.end(), 240, 0x00);
    blank.insert(blank.end(), {0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x32});
    DWORD written = 0;
    if (m_port) m_port->Write(blank.data(), DWORD(blank.size()), &written, 0);
    int r = kDone;
    static constexpr BYTE kFormFeed = 0x0C;
    for (int i = 0; i < count; ++i) {
        // Entries lie back to back, kEntrySize bytes each. The first failure ends the loop and
        // skips the cut; stations other than the receipt get a form feed after each logo.
        r = m_printNvg(m_handle, 0, entries + size_t(i) * kEntrySize, 1, 0, 1, 0);
        if (r != kDone) return r;
        if (m_station != kStationReceipt && m_port) m_port->Write(&kFormFeed, 1, &written, 0);
    }
    if (cutAfter) m_cut(m_handle);
    return r;
}

CLogoPrintTester::CLogoPrintTester(CWnd* view, SharedAppInfo* shared)
    : m_pView(view), m_pShared(shared), m_logos(kLogoBlockSize, 0)
{
    if (shared && m_texts.Open(std::u16string(shared->szLangFolder), shared->nLangId, kEnglishLangId) != -1)
        m_texts.LoadSection(u"PRN_TEST_LOGO");
}

int CLogoPrintTester::LogoCount() const
{
    INT count = 0;
    std::memcpy(&count, m_logos.data() + kCountOffset, sizeof count);
    return count;
}

int CLogoPrintTester::SetParameters(const PrintTestParameters* parameters)
{
    // Only the address is kept, and Run reads the station through it, so the caller must keep the
    // structure alive during the run.
    m_pParameters = parameters;
    // Zeroing first makes a block that could not be fetched count as no logos, instead of showing
    // those of the previous run.
    std::fill(m_logos.begin(), m_logos.end(), BYTE(0));
    if (m_pShared && m_pShared->pPluginDataMgr)
        m_pShared->pPluginDataMgr->GetData(kLogoBlockId, m_logos.data(), kLogoBlockSize);
    if (LogoCount() > 0) return kDone;
    std::u16string text;
    LookupLangText(m_texts.m_mapMsg, kNoLogosText, &text);
    if (m_pBox) m_pBox->Show(m_pView ? m_pView->m_hWnd : nullptr, msgbox::kInformation, text, nullptr);
    return kQuiet;
}

int CLogoPrintTester::Run()
{
    IPortLibrary* port = m_pShared ? m_pShared->pPortLibrary : nullptr;
    if (!port) return kNotRun;
    std::string folder = plat::toUtf8(std::u16string(m_pShared->szProgramFolder));
    if (folder.empty()) folder = plat::programFolder();
    const int station = m_pParameters ? m_pParameters->station : kStationReceipt;
    CPrintLogoManager logos(port, folder, m_progress, m_context, station);
    if (!logos.Load()) return kNotRun;
    // Entries that do not fit the block are not there.
    constexpr int kFit = int((kLogoBlockSize - kEntriesOffset) / CPrintLogoManager::kEntrySize);
    // The stored count is only an upper wish: it is cut to kMostLogos and to what fits behind
    // kEntriesOffset, so that PrintLogos does not read past the block.
    const int count = std::min({LogoCount(), kMostLogos, kFit});
    const int result = logos.PrintLogos(m_logos.data() + kEntriesOffset, count, station == kStationReceipt);
    logos.Unload();
    return result;
}

}   // namespace opcheck
