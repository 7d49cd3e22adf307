// The shared parts of the bindings: texts between the model and Qt, pictures, keys.
#include <QKeyEvent>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

// Carries texts, colours, pictures and key presses between the model and Qt. The picture functions
// return images with pixels of their own, so a result does not depend on the bitmap afterwards.
// Key presses become KeyStroke values through strokeOf, which forwardDialogKeys uses before it
// queues them on the host.
QString toQt(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string fromQt(const QString& text)
{
    // The length is passed along, so a zero character inside the text does not cut it short.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// Drops single ampersands and turns a double one into one: "&Save && Exit" becomes "Save & Exit".
// An ampersand at the very end is dropped too.
QString withoutMnemonics(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QColor colourOf(COLORREF c)
{
    // A COLORREF keeps red in the lowest byte, so 0x0000FF is red, the reverse of Qt's QRgb order.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QImage Host::surfaceImage(HWND hwnd) { return imageOfBitmap(plat::ui::paintSurface(hwnd)); }

QImage imageOfPicture(const plat::gdi::Dib& dib, COLORREF mask)
{
    QImage img(dib.width, dib.height, QImage::Format_ARGB32);
    for (int y = 0; y < dib.height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < dib.width; ++x) {
            const COLORREF c = dib.pixel(x, y) & 0xFFFFFFu;
            // CLR_NONE means no mask and must be tested first: cut to 24 bits it would equal
            // white, and white pixels would vanish.
            out[x] = mask != CLR_NONE && c == (mask & 0xFFFFFFu)
                ? qRgba(0, 0, 0, 0)
                : qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                       static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return img;
}

// Reads 32-bit pixels straight from the bitmap's memory and converts other depths through toDib. A
// null handle, a failed view or an empty size gives a null image.
QImage imageOfBitmap(HBITMAP bitmap)
{
    plat::gdi::BitmapView v;
    if (!bitmap || !plat::gdi::viewBitmap(bitmap, &v) || v.width <= 0 || v.height <= 0) return {};
    QImage img(v.width, v.height, QImage::Format_RGB32);
    if (v.bitCount == 32 && v.bits) {
        for (int y = 0; y < v.height; ++y) {
            // Rows of a bottom-up bitmap start with the lowest: for a height of 10, picture row 0
            // is stored row 9.
            const BYTE* row = v.bits + v.stride * static_cast<std::size_t>(v.topDown ? y : v.height - 1 - y);
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Bytes lie as blue, green, red; the fourth is ignored and the pixel made opaque.
            for (int x = 0; x < v.width; ++x) out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        }
        return img;
    }
    // The image was sized from the view but is filled by the size of this copy, so the two must
    // agree.
    auto dib = plat::gdi::toDib(bitmap);
    if (!dib) return {};
    for (int y = 0; y < dib->height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < dib->width; ++x) {
            COLORREF c = dib->pixel(x, y);
            out[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                          static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return img;
}

Binding::~Binding()
{
    // The binding owns its widget, and deleting it also takes its child widgets, event hooks and
    // the connections made on it.
    if (m_widget) delete m_widget.data();
}

// A key as the headless controls take it: virtual key, character, held modifier.
std::optional<KeyStroke> strokeOf(const QKeyEvent* e)
{
    struct Named {
        int key;
        UINT vk;
        char16_t ch;
    };
    // These keys are looked up before any text is read, so their characters come from this table
    // and not from Qt.
    static const Named named[] = {
        {Qt::Key_Backspace, VK_BACK, 8},   {Qt::Key_Tab, VK_TAB, u'\t'},
        {Qt::Key_Backtab, VK_TAB, u'\t'},  {Qt::Key_Return, VK_RETURN, u'\r'},
        {Qt::Key_Enter, VK_RETURN, u'\r'}, {Qt::Key_Escape, VK_ESCAPE, 27},
        {Qt::Key_Delete, VK_DELETE, 0},    {Qt::Key_Left, VK_LEFT, 0},
        {Qt::Key_Right, VK_RIGHT, 0},      {Qt::Key_Up, VK_UP, 0},
        {Qt::Key_Down, VK_DOWN, 0},        {Qt::Key_Home, VK_HOME, 0},
        {Qt::Key_End, VK_END, 0},          {Qt::Key_PageUp, VK_PRIOR, 0},
        {Qt::Key_PageDown, VK_NEXT, 0},    {Qt::Key_Insert, VK_INSERT, 0},
    };
    const int key = e->key();
    KeyStroke s;
    if (e->modifiers() & Qt::ShiftModifier) s.modifier = VK_SHIFT;
    for (const auto& n : named)
        if (n.key == key) {
            s.vk = n.vk;
            s.ch = n.ch;
            // Qt reports Shift+Tab as a key of its own; the model gets Tab with Shift held.
            if (key == Qt::Key_Backtab) s.modifier = VK_SHIFT;
            return s;
        }
    // Virtual keys of letters and digits equal their ASCII capitals and digits, so Key_C gives
    // 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        s.vk = static_cast<UINT>('A' + (key - Qt::Key_A));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        s.vk = static_cast<UINT>('0' + (key - Qt::Key_0));
    else if (key == Qt::Key_Space)
        s.vk = VK_SPACE;
    // Control with a letter gives the control character: Ctrl+C is 1 + 2 = 3. Control replaces
    // Shift here, as a stroke holds just one modifier.
    if ((e->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        s.ch = static_cast<char16_t>(1 + (key - Qt::Key_A));
        s.modifier = VK_CONTROL;
        return s;
    }
    if (!e->text().isEmpty() && e->text()[0].unicode() >= 0x20) s.ch = e->text()[0].unicode();
    // Neither key nor character, as with Shift alone or F5: there is nothing to send.
    if (s.vk == 0 && s.ch == 0) return std::nullopt;
    return s;
}

void forwardDialogKeys(Host& host, HWND h, QWidget* w)
{
    new EventHook(w, [&host, h](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Escape)
            return false;
        // The three keys let through above are all in strokeOf's table, so s has a value. A key
        // added to that test needs an entry there or a check here.
        auto s = strokeOf(k);
        host.later([h, s] { user::pressKey(h, s->vk, s->ch, s->modifier); });
        // Stops the key here, so that Qt does not act on it as well.
        return true;
    });
}

QStringList textsOf(const std::vector<plat::ui::ListEntry>& items)
{
    QStringList out;
    for (const auto& e : items) out << toQt(e.text);
    return out;
}

}   // namespace plat::uiqt::detail
