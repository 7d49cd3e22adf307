// The pictures tests take of windows: a picture program of the build run once on the offscreen
// presentation (its pictures in a temporary folder of its own), the pictures of a folder by the
// start of their names (a window's title), what a picture holds (its colours, its dark pixels) and
// a copy kept in POSSUITE_KEEP_SHOTS=<folder>.
#pragma once

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/testing/PlatformTesting.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pvtest {

// The pictures in folder whose names begin with prefix, in the order of their names (the order
// in which they were taken).
inline std::vector<std::string> picturesIn(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

// The newest of them; empty when there is none.
inline std::string newestPictureIn(const std::string& folder, const std::string& prefix)
{
    const std::vector<std::string> found = picturesIn(folder, prefix);
    return found.empty() ? std::string() : found.back();
}

class PictureProgram {
public:
    // Runs POS_BIN_DIR/<name> until it ends, a minute at the most.
    explicit PictureProgram(const std::string& name) : m_temp(name), m_shots(m_temp.at("shots"))
    {
        plat::ProcessOptions options;
        options.extraEnvironment = {"POSSUITE_SCREENSHOT_DIR=" + m_shots, "POSSUITE_QUIT_AFTER_SHOT=1",
                                    "QT_QPA_PLATFORM=offscreen", "POSSUITE_ROOT=" + m_temp.path(),
                                    "XDG_RUNTIME_DIR=" + m_temp.path()};
        code = plat::runProcess(std::string(POS_BIN_DIR) + "/" + name, {}, 60000, &output, options);
    }

    // The pictures it left whose names begin with prefix, in the order of their names.
    std::vector<std::string> pictures(const std::string& prefix) const { return picturesIn(m_shots, prefix); }

    std::optional<DWORD> code;   // empty: it did not start or did not end in time
    std::string output;

private:
    plat::testing::TempFolder m_temp;
    std::string m_shots;
};

// The colours of every second pixel of every second row; a blank window has at most two.
inline std::size_t sampledColours(const plat::gdi::Dib& image)
{
    std::set<COLORREF> colours;
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) colours.insert(image.pixel(x, y));
    return colours.size();
}

// Pixels clearly darker than the background (text and lines) in the box from (left, top) to
// before (right, bottom).
inline int darkPixels(const plat::gdi::Dib& image, int left, int top, int right, int bottom)
{
    int dark = 0;
    for (int y = top; y < bottom && y < image.height; ++y)
        for (int x = left; x < right && x < image.width; ++x)
            if ((image.pixel(x, y) & 0xFF) < 0x80) ++dark;
    return dark;
}

// A copy of the picture, named name (else as it is), in POSSUITE_KEEP_SHOTS=<folder> when that is set.
inline void keepPicture(const std::string& picture, const std::string& name = {})
{
    if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
        std::filesystem::copy(picture,
                              std::string(keep) + "/" +
                                  (name.empty() ? std::filesystem::path(picture).filename().string() : name),
                              std::filesystem::copy_options::overwrite_existing);
}

}   // namespace pvtest
