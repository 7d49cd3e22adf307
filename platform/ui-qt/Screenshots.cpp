/*
 * Turns captions into plain file names and writes pictures as PNG files into one folder. Saving
 * converts the picture to 32-bit pixels, copies it into a bitmap, looks for the next name not yet
 * taken on disk and hands both to the PNG writer. The counters live as long as the writer, so
 * later pictures of a caption go on from the last number tried.
 */
#include "platform/ui-qt/Screenshots.h"

#include "platform/gdi/Image.h"

#include <sys/stat.h>

#include <cstring>

namespace plat::uiqt {

// Caption "A/B: 1" with counter 7 gives "A_B__1-007.png".
std::string shotFileName(std::u16string_view caption, int counter)
{
    std::string base;
    for (char16_t c : caption) {
        if (base.size() >= 64) break;
        bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'.' || c == u'_' || c == u'-';
        base += keep ? static_cast<char>(c) : '_';
    }
    // Never a hidden file, and never "." or ".." (nothing but dots and marks says nothing).
    if (!base.empty() && base[0] == '.') base[0] = '_';
    bool blank = true;
    for (char c : base)
        if (c != '_' && c != '.') blank = false;
    if (blank) base = "window";
    char number[16];
    std::snprintf(number, sizeof number, "-%03d.png", counter);
    return base + number;
}

ScreenshotWriter::ScreenshotWriter(std::string folder) : m_folder(std::move(folder))
{
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
    if (!m_folder.empty()) ::mkdir(m_folder.c_str(), 0700);
}

std::string ScreenshotWriter::save(const QImage& image, std::u16string_view caption)
{
    if (!enabled() || image.isNull()) return {};
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    auto dib = plat::gdi::makeDib(rgb.width(), rgb.height(), 32, true);
    if (!dib) return {};
    // Copied row by row, since the two images may pad their rows differently; RGB32 takes 4 bytes
    // a pixel.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(dib->row(y), rgb.constScanLine(y), static_cast<std::size_t>(rgb.width()) * 4);
    std::string name;
    std::string path;
    // The counter goes on past pictures of earlier runs instead of replacing them.
    std::string key = shotFileName(caption, 0);
    // Captions that clean up to the same name share one counter.
    int& counter = m_counters[key];
    struct stat st;
    do {
        name = shotFileName(caption, ++counter);
        path = m_folder + "/" + name;
    } while (::lstat(path.c_str(), &st) == 0 && counter < 100000);
    if (!plat::gdi::savePng(*dib, path)) return {};
    ++m_saved;
    return path;
}

}   // namespace plat::uiqt
