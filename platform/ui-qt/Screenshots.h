// Pictures of top-level windows as PNG files in one folder.
#pragma once

#include <QImage>

#include <map>
#include <string>
#include <string_view>

namespace plat::uiqt {

// "<caption>-NNN.png" with the caption cut to letters, digits, '.', '_' and '-' (others become
// '_', a leading '.' too, at most 64 of them; "window" when only dots and '_' are left).
std::string shotFileName(std::u16string_view caption, int counter);

class ScreenshotWriter {
public:
    // An empty folder: no pictures. The folder is made (0700) when missing.
    explicit ScreenshotWriter(std::string folder);
    bool enabled() const { return !m_folder.empty(); }
    // Saves the picture under the next free counter of its caption; the path, or "" on failure.
    std::string save(const QImage& image, std::u16string_view caption);
    int saved() const { return m_saved; }

private:
    std::string m_folder;
    std::map<std::string, int> m_counters;
    int m_saved = 0;
};

}   // namespace plat::uiqt
