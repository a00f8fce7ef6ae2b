#include "drawing/KeyFont.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include <QFontMetrics>

namespace {

struct Substitution {
    const char* face;
    const char* installed;
};

constexpr Substitution kSubstitutions[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"OEM fixed", "Liberation Mono"},
};

constexpr int kDefaultCellHeight = 16;

}  // namespace

CFontSpec DefaultKeyFont() {
    return {"MS Sans Serif", kDefaultCellHeight, 0, FW_BOLD};
}

CFontSpec OemFixedFont() {
    return {"OEM fixed", 12, 8, FW_NORMAL};
}

void InstallFontSubstitutions() {
    static const bool installed = [] {
        for (const Substitution& s : kSubstitutions) {
            QFont::insertSubstitution(QString::fromLatin1(s.face), QString::fromLatin1(s.installed));
        }
        return true;
    }();
    (void)installed;
}

namespace {

QFont BuildQFont(const CFontSpec& spec) {
    QFont font(QString::fromLatin1(spec.face.c_str()));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(spec.weight <= 0 ? FW_NORMAL : spec.weight, 1, 1000)));
    const int height = spec.height == 0 ? kDefaultCellHeight : spec.height;
    if (height < 0) {
        font.setPixelSize(-height);
    } else {
        // The em size whose cell is the asked height.
        font.setPixelSize(height);
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != height) {
            font.setPixelSize(std::max(1, (height * height + cell / 2) / cell));
        }
    }
    if (spec.width > 0) {
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0) {
            font.setStretch(std::clamp(spec.width * 100 / average, 1, 4000));
        }
    }
    return font;
}

}  // namespace

QFont MakeQFont(const CFontSpec& spec) {
    InstallFontSubstitutions();
    // Keys ask for a handful of fonts over and over, and measuring a face
    // to fit its cell is slow: each font is built once. Painting on images
    // may happen off the main thread, hence the lock.
    using Key = std::tuple<std::string, int, int, int>;
    static std::mutex lock;
    static std::map<Key, QFont> built;
    const Key key{spec.face, spec.height, spec.width, spec.weight};
    const std::lock_guard guard(lock);
    const auto found = built.find(key);
    if (found != built.end()) {
        return found->second;
    }
    return built.emplace(key, BuildQFont(spec)).first->second;
}
