#include "journalviewer/JournalCmdLib.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace journalviewer {

namespace {

CJournalCmdLib* g_progressTarget = nullptr;   // the binding the library's progress goes to

constexpr std::int32_t kBarMax = 1000;
constexpr std::int32_t kGraphicsBase = 500;
constexpr std::int32_t kMultiToneValue = 16, kMonochromeValue = 2;

// Progress texts by language, in the order Japanese, Chinese-Simplified, Chinese-Traditional,
// Korean, English.
constexpr const char* kTexts[5][5] = {
    {"プリンターと通信中...", "正在与打印机通信...", "正與印表機進行通訊...", "프린터와 통신 중...",
     "Communicating with the printer..."},
    {"プリンターの設定値取得中...", "正在获取打印机设置...", "正在獲得印表機設定值...",
     "프린터 설정 정보 가져오는 중...", "Getting printer settings..."},
    {"プリンターのNVグラフィック情報取得中...", "正在获取 NV 图形信息...", "正在獲得 NV 圖形資訊...",
     "NV 그래픽 정보 가져오는 중...", "Getting NV graphic information..."},
    {"プリンターのNVグラフィックデータ(%d/%d)取得中...", "正在获取 NV 图形图像数据(%d/%d)...",
     "正在獲得 NV 圖形影像資料(%d/%d)...", "NV 그래픽 이미지 데이터 가져오는 중(%d/%d)...",
     "Getting NV graphic image data(%d/%d)..."},
    {"プリンター情報取得完了", "已成功获取打印机信息。", "已成功取得印表機資訊。",
     "프린터 정보를 성공적으로 가져왔습니다.", "Printer information was acquired successfully."},
};

int languageColumn(Language l)
{
    switch (l) {
    case Language::Japanese: return 0;
    case Language::ChineseSimplified: return 1;
    case Language::ChineseTraditional: return 2;
    case Language::Korean: return 3;
    default: return 4;
    }
}

std::string percentOf(std::int32_t bar)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d %%", bar / 10, bar % 10);
    return text;
}

}   // namespace

CJournalCmdLib::~CJournalCmdLib()
{
    if (g_progressTarget == this) g_progressTarget = nullptr;
    // The library stays loaded until the process ends: it may still hold the callback.
}

void CJournalCmdLib::bind(const std::string& libraryPath)
{
    m_module = plat::loadModule(libraryPath);
    m_keyCodeCount = 0;
    m_keyCodes.fill(0);
    m_tones.fill(kMonochromeValue);
    if (!m_module) return;
    m_getPrinterInfo = plat::symbol<GetPrinterInfo_t>(m_module, "GetPrinterInfo");
    m_nvGraphicsToBmp = plat::symbol<QVCCC_NVGraphicsToBMP_t>(m_module, "QVCCC_NVGraphicsToBMP");
    m_getCustomizeValue = plat::symbol<QVCCC_GetCustomizeValue_t>(m_module, "QVCCC_GetCustomizeValue");
    m_getKeycode = plat::symbol<QVCCC_GetKeycode_t>(m_module, "QVCCC_GetKeycode");
    m_open = plat::symbol<QVCCC_Open_t>(m_module, "QVCCC_Open");
    m_write = plat::symbol<QVCCC_Write_t>(m_module, "QVCCC_Write");
    m_read = plat::symbol<QVCCC_Read_t>(m_module, "QVCCC_Read");
    m_close = plat::symbol<QVCCC_Close_t>(m_module, "QVCCC_Close");
    m_terminate = plat::symbol<QVCCC_Terminate_t>(m_module, "QVCCC_Terminate");
    m_registeredCallbackProgress =
        plat::symbol<RegisteredCallbackProgress_t>(m_module, "RegisteredCallbackProgress");
}

void CJournalCmdLib::setBar(std::int32_t bar)
{
    m_progress.bar = std::clamp(bar, 0, kBarMax);
    m_progress.percent = percentOf(m_progress.bar);
}

// Sets the bar and its tag (a negative bar leaves both), and the text of that number (0: the
// text stays).
void CJournalCmdLib::show(std::int32_t bar, int textNumber, std::int32_t graphic)
{
    if (bar >= 0) {
        setBar(bar);
        m_progress.tag = bar;
    }
    if (textNumber > 0) {
        const char* format = kTexts[textNumber - 1][languageColumn(language)];
        char text[256];
        std::snprintf(text, sizeof text, format, graphic, m_progress.graphicCount);
        m_progress.text = text;
    }
    if (onProgress) onProgress(m_progress);
}

void CJournalCmdLib::onLibraryProgress(std::int32_t value)
{
    auto* self = g_progressTarget;
    if (!self) return;
    auto& p = self->m_progress;
    value = std::clamp(value, 0, kBarMax);
    if (p.tag >= kGraphicsBase) {
        if (p.graphicCount == 0) return;
        self->setBar(value * (5000 / p.graphicCount) / 10000 + p.tag);
    } else {
        self->setBar(value / 10 + p.tag);
    }
    if (self->onProgress) self->onProgress(p);
}

void CJournalCmdLib::presetInfo(std::string_view printerName, std::string_view firmwareVersion,
                                std::string_view fontType)
{
    std::memset(m_info, 0, sizeof m_info);
    auto put = [this](int k, std::string_view text) {
        std::memcpy(m_info[k], text.data(), std::min<size_t>(text.size(), QVCCC_INFO_TEXT - 1));
    };
    put(0, printerName);
    put(1, firmwareVersion);
    put(3, fontType);
}

std::int32_t CJournalCmdLib::GetPrinterSettings(LinkCode linkCode)
{
    if (m_registeredCallbackProgress) {
        g_progressTarget = this;
        m_registeredCallbackProgress(onLibraryProgress);
    }
    m_progress.graphicCount = 0;
    show(100, 1);
    if (!bound()) return -1;
    const auto* record = reinterpret_cast<const QVCCC_PortRecord*>(&m_connection.port);
    std::memset(m_info, 0, sizeof m_info);
    if (m_getPrinterInfo) m_getPrinterInfo(record, m_info);
    m_info[0][QVCCC_INFO_TEXT - 1] = 0;
    if (std::strncmp(m_info[0], m_connection.modelName, kModelNameSize) != 0) return -1;

    show(200, 2);
    if (m_getCustomizeValue) m_getCustomizeValue(record, m_values.data(), m_connection.settingCommandFile);
    show(400, 3);
    m_keyCodeCount = 0;
    if (m_getKeycode) m_getKeycode(record, m_keyCodes.data(), &m_keyCodeCount);
    // A longer list than the table holds is cut at the table.
    m_keyCodeCount = std::clamp(m_keyCodeCount, 0, QVCCC_MAX_KEYCODE_BYTES);

    const std::int32_t n = m_keyCodeCount / 2;
    m_progress.graphicCount = n;
    show(kGraphicsBase, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        show(-1, 4, i + 1);
        const std::uint8_t k1 = m_keyCodes[static_cast<size_t>(2 * i)];
        const std::uint8_t k2 = m_keyCodes[static_cast<size_t>(2 * i + 1)];
        char name[32];
        std::snprintf(name, sizeof name, "%d_%d.bmp", static_cast<signed char>(k1),
                      static_cast<signed char>(k2));
        const std::string path = plat::joinPath(m_connection.graphicsFolder, name);
        std::int32_t result = m_nvGraphicsToBmp
            ? m_nvGraphicsToBmp(record, k1, k2, path.c_str(),
                                linkCode == LinkCode::SerialOrUsb ? kModeSerialOrUsb : kModeOther)
            : -1;
        m_tones[static_cast<size_t>(i)] = result == QVCCC_MULTI_TONE ? kMultiToneValue : kMonochromeValue;
        show(kGraphicsBase / n * (i + 1) + kGraphicsBase, 0);
    }
    show(kBarMax, 5);
    return 0;
}

std::int32_t CJournalCmdLib::PrintFile(const std::string& path)
{
    if (!bound() || !m_open) return -1;
    const auto* open = reinterpret_cast<const QVCCC_OpenBlock*>(&m_connection.port.open);
    std::int32_t opened = m_open(open);
    if (opened != QVCCC_OPENED) return opened;
    auto bytes = plat::readFile(path);
    if (!bytes) {
        if (m_close) m_close();
        return -1;
    }
    std::int32_t written = 0;
    if (m_write) {
        if (kanjiBoxTicked && fontLanguage == 1) m_write(kKanjiMode, sizeof kKanjiMode, &written);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        // Sent in pieces the library's count can hold.
        for (size_t at = 0; at < bytes->size();) {
            auto n = static_cast<std::int32_t>(std::min<size_t>(bytes->size() - at, 1 << 30));
            m_write(data + at, n, &written);
            at += static_cast<size_t>(n);
        }
    }
    if (m_close) m_close();
    return QVCCC_OPENED;
}

std::string CJournalCmdLib::ProgramFilesFolder()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/CommandMirror/");
}

}   // namespace journalviewer
