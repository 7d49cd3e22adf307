/*
 * Runs printer command bytes through a simulated printer and hands what it prints to the caller's
 * callbacks as records. One static Renderer holds the settings, the callbacks, the printer and the
 * bands. QVS_Start builds the printer from the model and width stored by then, so QVS_Init and
 * QVS_SetParameter come before it. In QVS_WriteCmd the printer's observer gathers bands; the call
 * then hands these and the replies on and posts a ready message. The ready callback runs from the
 * window procedure, once the thread dispatches that message.
 */
#include "outside/ReceiptRenderLib/ReceiptRenderLib.h"

#include "outside/devsim/Printer.h"
#include "platform/base/Path.h"
#include "platform/base/Thread.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kDefaultWidth = 576;
constexpr std::int32_t kMinWidth = 8, kMaxWidth = 4096;
constexpr const char* kDefaultModel = "QV-C47";
// One receipt may run about four metres before a cut; longer ones are cut short.
constexpr int kMaxReceiptRows = 32768;
constexpr UINT kReadyMessage = WM_APP + 0x51;
constexpr const char16_t* kWindowClass = u"ReceiptRenderLibReady";
constexpr std::uint8_t kWhite = 255, kBlack = 0;

// What the printer printed during one QVS_WriteCmd, kept until the call hands it on.
struct Band {
    // A text line is handed on with its characters and a band even when it has no dots.
    bool textLine = false;
    std::vector<devsim::PrintedChar> chars;
    std::vector<std::uint8_t> grey;   // rows * width
    int rows = 0;
    // Set by the first dot; a band with neither text nor ink goes out as a feed alone.
    bool inked = false;
};

struct Renderer {
    QVS_Callback callbacks[QVS_CALLBACKS] = {};
    std::string model = kDefaultModel;
    std::int32_t width = kDefaultWidth;
    // Zero until QVS_Start, which takes only positive sizes, so the count QVS_WriteCmd passes on
    // can't be negative.
    std::int32_t bufferSize = 0;
    std::unique_ptr<devsim::Printer> printer;
    std::vector<Band> bands;
    HWND readyWindow = nullptr;
    // A window's messages run only on the thread that made it, so its thread is kept beside the
    // handle.
    DWORD readyThread = 0;
    // True from a successful post until readyProc runs; meanwhile further writes post nothing.
    bool readyPosted = false;
};

Renderer& renderer()
{
    static Renderer r;
    return r;
}

// Needs both lines, whole and in either order; other lines are ignored. A null path or an
// unreadable file gives false.
bool fontDescriptionUsable(const char* path)
{
    auto text = path ? plat::readFile(path) : std::nullopt;
    if (!text) return false;
    bool format = false, face = false;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        // With CRLF line ends getline leaves the '\r', and "format 1\r" would not match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        format = format || line == QVS_FONT_FORMAT;
        face = face || line == QVS_FONT_FACE;
    }
    return format && face;
}

// Callbacks get 0 as their value; an index without a callback is skipped. The index is not checked
// here, so pass a QVS_CB_ constant.
void fire(std::int32_t index, const void* record)
{
    if (QVS_Callback cb = renderer().callbacks[index]) cb(0, record);
}

// The printer's band observer. It copies the characters and dots, so the band no longer depends on
// the page when it is handed on later.
void onBand(const devsim::PrintedBand& b)
{
    Band out;
    out.textLine = b.textLine;
    out.chars = b.chars;
    out.rows = b.rows;
    const size_t w = static_cast<size_t>(b.page->width);
    out.grey.resize(w * static_cast<size_t>(b.rows));
    // The page holds its dots row by row: with a width of 576, a band at row 30 starts at dot
    // 17280.
    const std::uint8_t* dots = b.page->dots.data() + static_cast<size_t>(b.top) * w;
    for (size_t i = 0; i < out.grey.size(); ++i) {
        out.grey[i] = dots[i] ? kBlack : kWhite;
        out.inked = out.inked || dots[i];
    }
    renderer().bands.push_back(std::move(out));
}

// Sends the records in printing order. They point into the bands, so a callback that needs the
// dots after it returns must copy them.
void handOn(std::vector<Band>& bands)
{
    auto& r = renderer();
    for (const Band& b : bands) {
        if (b.textLine)
            for (const auto& c : b.chars) {
                QVS_CharacterRecord rec{c.kind, c.codeTable, c.charSet, static_cast<std::int32_t>(c.code)};
                fire(QVS_CB_CHARACTER, &rec);
            }
        if (b.textLine || b.inked) {
            QVS_LineRecord line{b.grey.data(), r.width, b.rows};
            fire(QVS_CB_LINE, &line);
        }
        if (b.rows > 0) {
            QVS_FeedRecord feed{b.rows};
            fire(QVS_CB_FEED, &feed);
        }
    }
}

void handOnReplies()
{
    auto& r = renderer();
    std::uint8_t buffer[256];
    // The printer is tested on each round because a callback may have called QVS_Exit. A reply
    // longer than the buffer comes as several records.
    while (r.printer && r.printer->pending() > 0) {
        size_t n = r.printer->transmit(buffer, sizeof buffer, 0);
        // Without this, a printer that reports pending bytes but gives none would keep the loop
        // running forever.
        if (n == 0) break;
        QVS_ReceivedRecord rec{buffer, static_cast<std::int32_t>(n)};
        fire(QVS_CB_RECEIVED, &rec);
    }
}

LRESULT readyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != kReadyMessage) return DefWindowProcW(hwnd, msg, wp, lp);
    // Cleared before the callback: a QVS_WriteCmd made from inside it would otherwise find the
    // flag set and post no new ready.
    renderer().readyPosted = false;
    fire(QVS_CB_READY, nullptr);
    return 0;
}

// The class of the ready window, given back when the module is unloaded (its procedure goes
// with the module).
struct WindowClass {
    bool registered;
    WindowClass()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = readyProc;
        wc.lpszClassName = kWindowClass;
        registered = RegisterClassW(&wc) != 0;
    }
    ~WindowClass()
    {
        auto& r = renderer();
        // The window goes first, since a class can't be unregistered while a window of it exists.
        if (r.readyWindow && IsWindow(r.readyWindow)) DestroyWindow(r.readyWindow);
        r.readyWindow = nullptr;
        if (registered) UnregisterClassW(kWindowClass, nullptr);
    }
};

// The window the ready message goes to, on the calling thread.
HWND readyWindowOfThisThread()
{
    auto& r = renderer();
    const DWORD thread = GetCurrentThreadId();
    if (r.readyWindow && r.readyThread == thread && IsWindow(r.readyWindow)) return r.readyWindow;
    // Constructed after the Renderer, which the call above has made, and so destroyed before it:
    // the destructor can still read the window's handle.
    static const WindowClass windowClass;
    if (!windowClass.registered) return nullptr;
    r.readyWindow =
        CreateWindowExW(0, kWindowClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    r.readyThread = thread;
    r.readyPosted = false;
    return r.readyWindow;
}

}   // namespace

QVS_API std::int32_t QVS_Init(const char* modelFolder)
{
    if (!modelFolder) return QVS_ERR_ARGUMENT;
    std::string name = plat::fileName(modelFolder);
    // "/x/models/QV-C47" gives QV-C47; an empty name falls back to the default model.
    renderer().model = name.empty() ? kDefaultModel : name;
    return QVS_OK;
}

QVS_API std::int32_t QVS_Start(const char* fontFile, std::int32_t bufferSize)
{
    auto& r = renderer();
    if (bufferSize <= 0) return QVS_ERR_ARGUMENT;
    devsim::Model m;
    m.name = r.model;
    m.maker = "TALVO";
    m.modelName = r.model;
    m.printableDots = r.width;
    // A width of 420 dots counts as 58 mm paper, 576 as 80 mm.
    m.paperWidthsMm = {r.width <= 432 ? 58 : 80};
    // Feeds and line spacing count the motion units of the model's own file, where devsim has
    // one, so that they come out as on that model's paper.
    const std::string folder = devsim::Printer::defaultModelsFolder();
    // Only the resolution and motion units come from the file; without one the Model's own
    // defaults stay.
    if (auto name = devsim::Printer::findModel(r.model, folder))
        if (auto file = devsim::loadModelFile(plat::joinPath(folder, *name + ".json"))) {
            m.dpi = file->dpi;
            m.motionX = file->motionX;
            m.motionY = file->motionY;
        }
    m.stations = {"receipt"};
    m.restartMs = 1;
    devsim::Options o;
    o.keepPages = 0;   // nothing kept: the bands are the output
    o.maxPageRows = kMaxReceiptRows;
    // An unusable font description does not fail the start; it only turns the drawing of
    // characters off.
    o.drawGlyphs = fontDescriptionUsable(fontFile);
    o.bandObserver = onBand;
    r.bands.clear();
    r.printer = devsim::Printer::create(std::move(m), o);
    r.bufferSize = bufferSize;
    return r.printer ? QVS_OK : QVS_ERR_NOT_STARTED;
}

// Callbacks, model and width stay as set, so a later QVS_Start works with them.
QVS_API std::int32_t QVS_Exit()
{
    auto& r = renderer();
    r.printer.reset();
    if (r.readyWindow && r.readyThread == GetCurrentThreadId()) DestroyWindow(r.readyWindow);
    r.readyWindow = nullptr;
    // With the window gone its message can't clear the flag, and later writes would post nothing.
    r.readyPosted = false;
    return QVS_OK;
}

QVS_API std::int32_t QVS_SetCallbackFunc(std::int32_t index, QVS_Callback callback, std::int32_t)
{
    if (index < 0 || index >= QVS_CALLBACKS) return QVS_ERR_ARGUMENT;
    // A null callback switches the index off.
    renderer().callbacks[index] = callback;
    return QVS_OK;
}

QVS_API std::int32_t QVS_WriteCmd(const std::uint8_t* bytes, std::int32_t count, std::int32_t* accepted,
                                  std::int32_t)
{
    auto& r = renderer();
    if (accepted) *accepted = 0;
    if (!accepted || count < 0 || (count > 0 && !bytes)) return QVS_ERR_ARGUMENT;
    if (!r.printer) return QVS_ERR_NOT_STARTED;
    // With a buffer size of 4, nine bytes are taken as four; the caller sends the rest again.
    const std::int32_t take = std::min(count, r.bufferSize);
    r.printer->receive(bytes, static_cast<size_t>(take));
    // Handed on after the printer is done with them: a callback may call back in.
    std::vector<Band> bands;
    // A nested write appends to r.bands, which could move the bands while handOn walks them; this
    // vector stays still.
    bands.swap(r.bands);
    handOn(bands);
    handOnReplies();
    *accepted = take;
    if (!r.readyPosted) {
        HWND w = readyWindowOfThisThread();
        // The flag is set only when the post succeeds, so after a failure the next write tries
        // again.
        r.readyPosted = w && PostMessageW(w, kReadyMessage, 0, 0);
    }
    return QVS_OK;
}

QVS_API std::int32_t QVS_SetExtFactor(std::int32_t) { return QVS_OK; }

QVS_API std::int32_t QVS_SetParameter(std::int32_t printWidth)
{
    // Both limits are accepted; a refused width leaves the earlier one in place.
    if (printWidth < kMinWidth || printWidth > kMaxWidth) return QVS_ERR_ARGUMENT;
    renderer().width = printWidth;
    return QVS_OK;
}
