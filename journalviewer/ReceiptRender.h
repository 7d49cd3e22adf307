// One receipt being rendered (CReceiptRenderLibData) and the renderer binding
// (CReceiptRenderLib). The renderer calls back on the thread that called it, inside
// QVS_WriteCmd or later (its ready callback comes through the caller's message queue); one
// binding per process is the target of the callbacks.
#pragma once

#include "journalviewer/CmdToUnicode.h"
#include "journalviewer/RenderLibApi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace journalviewer {

class CReceiptRenderLibData {
public:
    explicit CReceiptRenderLibData(const std::string& programFolder) : m_codeConverter(programFolder) {}
    void reset();

    std::vector<std::uint8_t>& receipt() { return m_receipt; }
    const std::vector<std::uint8_t>& picture() const { return m_picture; }
    const std::u16string& text() const { return m_text; }
    CCmdToUnicode& codeConverter() { return m_codeConverter; }

    std::int32_t fedBytes = 0;
    std::int32_t announcedRows = 0;
    std::int32_t rowWidth = 0;
    std::int32_t writtenRows = 0;
    // 0: not started; -1: started; 1: start again before every render.
    std::int32_t restartFlag = 0;

private:
    friend class CReceiptRenderLib;
    CCmdToUnicode m_codeConverter;
    std::vector<std::uint8_t> m_receipt;
    std::vector<std::uint8_t> m_picture;   // rows of rowWidth grey bytes, top first
    std::u16string m_text;
};

struct RenderProfile {
    std::int32_t fontLanguage =
        0;   // 0 alphanumeric, 1 Kanji, 2 Big5, 3 GB2312, 4 GB18030, 5 KS C 5601, 6 Thai/Vietnamese
    bool is203Dpi = false;
    bool isPaper58 = false;
    bool isNarrow = false;
    bool useUpos = false;
    bool uses416Dots = false;
    bool topLogo = false;   // the main form's top-logo setting
    bool kanjiBox = true;   // the option form's Kanji box
};

class CReceiptRenderLib {
public:
    // Places: the renderer and multi.efx in the program folder; the model folders (models/),
    // multi.zip, font/ and the finished picture and text in the data folder. The picture and text
    // are <workName>.bmp and <workName>.txt: the viewer's work files are tmp.bmp and tmp.txt, and
    // another program that renders names its own, so that neither overwrites what the other made.
    static constexpr const char* kViewerWorkName = "tmp";
    CReceiptRenderLib(std::string programFolder, std::string dataFolder, std::string workName = kViewerWorkName);
    ~CReceiptRenderLib();
    CReceiptRenderLib(const CReceiptRenderLib&) = delete;
    CReceiptRenderLib& operator=(const CReceiptRenderLib&) = delete;

    void bind(const std::string& libraryPath);
    bool bound() const { return m_writeCmd != nullptr; }
    void render(CReceiptRenderLibData& data);

    RenderProfile profile;
    std::string model = "QV-C47";
    std::int32_t dotWidth() const { return m_dotWidth; }
    // The width the profile gives, and the width handed to QVS_SetParameter (0: no call).
    static std::int32_t dotWidthOf(const RenderProfile& p);
    static std::int32_t parameterWidthOf(const RenderProfile& p);

    // The main form's side: the finished picture, a render without one, the memo's lines.
    std::function<void(const std::string& bmpPath)> showRenderedPicture;
    std::function<void()> renderedNothing;
    std::function<void(const std::string& line)> memoLine;

    std::string bmpPath() const;
    std::string textPath() const;

private:
    static void onLine(std::int32_t, const void* record);
    static void onFeed(std::int32_t, const void* record);
    static void onRule(std::int32_t, const void* record);
    static void onCharacter(std::int32_t, const void* record);
    static void onReady(std::int32_t, const void* record);
    static void onReceived(std::int32_t, const void* record);

    void initializeOnce();
    void start();
    void write(const std::uint8_t* bytes, size_t count, CReceiptRenderLibData* feed);
    void finishPicture(CReceiptRenderLibData& d);

    std::string m_programFolder;
    std::string m_dataFolder;
    std::string m_workName;
    HMODULE m_module = nullptr;
    QVS_Init_t m_init = nullptr;
    QVS_Start_t m_start = nullptr;
    QVS_Exit_t m_exit = nullptr;
    QVS_SetCallbackFunc_t m_setCallbackFunc = nullptr;
    QVS_WriteCmd_t m_writeCmd = nullptr;
    QVS_SetExtFactor_t m_setExtFactor = nullptr;
    QVS_SetParameter_t m_setParameter = nullptr;
    std::int32_t m_dotWidth = 0;
    CReceiptRenderLibData* m_data = nullptr;   // the receipt the callbacks belong to
};

}   // namespace journalviewer
