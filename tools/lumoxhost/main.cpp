// lumoxhost [--root DIR] [--exit] [--get ID]... CLASS [ID=VALUE]...
//
// A small test host of the key button control: creates the control that a
// ProgID or class id names from the control registry under the root, sets
// the properties given by dispatch id, prints the ones asked for with --get
// as "ID=VALUE" and then, unless --exit ends it there, shows the control and
// prints "Click" for every click on it.
//
// A VALUE is a whole number (decimal or 0x hexadecimal) for a short, long
// or colour, a number with a point for a float, true or false, or a text
// (s:TEXT forces a text).
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "control/DispatchTypes.h"
#include "control/host/CControlHost.h"
#include "control/host/CHostedControl.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252.h"

namespace {

constexpr int kUsage = 64;

int Usage() {
    std::fprintf(stderr, "usage: lumoxhost [--root DIR] [--exit] [--get ID]... CLASS [ID=VALUE]...\n");
    return kUsage;
}

bool ParseDispId(std::string_view text, DISPID& id) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size();
}

CDispValue ParseValue(std::string_view text) {
    if (text.starts_with("s:")) {
        return Utf8ToCp1252(std::string(text.substr(2)));
    }
    if (text == "true" || text == "false") {
        return text == "true";
    }
    int base = 10;
    std::string_view digits = text;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    int64_t number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
        if (number >= INT32_MIN && number <= INT32_MAX) {
            return static_cast<int32_t>(number);
        }
        // A colour or other long written as 8 hexadecimal digits.
        if (base == 16 && number <= UINT32_MAX) {
            return static_cast<int32_t>(static_cast<uint32_t>(number));
        }
        return number;
    }
    if (text.find('.') != std::string_view::npos) {
        float value = 0;
        auto [fend, fec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (fec == std::errc() && fend == text.data() + text.size()) {
            return value;
        }
    }
    return Utf8ToCp1252(std::string(text));
}

std::string FormatValue(const CDispValue& value) {
    struct CFormat {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int16_t v) const { return std::to_string(v); }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buffer[32];
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
            return ec == std::errc() ? std::string(buffer, end) : std::string();
        }
        std::string operator()(const std::string& v) const { return Cp1252ToUtf8(v); }
        std::string operator()(const CStockFont& v) const {
            return Cp1252ToUtf8(v.face) + " " + std::to_string(v.size / 10000) + "." +
                   std::to_string(v.size % 10000 / 1000);
        }
    };
    return std::visit(CFormat{}, value);
}

}  // namespace

int main(int argc, char** argv) {
    bool exitAfter = false;
    std::string className;
    std::vector<DISPID> reads;
    std::vector<std::pair<DISPID, CDispValue>> writes;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        DISPID id = 0;
        if (arg == "--root") {
            if (++i >= argc) {
                return Usage();
            }
        } else if (arg == "--exit") {
            exitAfter = true;
        } else if (arg == "--get") {
            if (++i >= argc || !ParseDispId(argv[i], id)) {
                return Usage();
            }
            reads.push_back(id);
        } else if (className.empty() && !arg.empty() && arg.front() != '-') {
            className = arg;
        } else if (const size_t equals = arg.find('='); !className.empty() &&
                                                        equals != std::string_view::npos &&
                                                        ParseDispId(arg.substr(0, equals), id)) {
            writes.emplace_back(id, ParseValue(arg.substr(equals + 1)));
        } else {
            return Usage();
        }
    }
    if (className.empty()) {
        return Usage();
    }
    CRootFolder::Choose(argc, argv);
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle("Lumox12 test host");
    window.resize(200, 120);
    CControlHost host;
    HRESULT result = S_OK;
    const auto control = host.Create(className, &window, QRect(20, 20, 80, 40), 1, &result);
    if (control == nullptr) {
        std::fprintf(stderr, "lumoxhost: %s cannot be created: 0x%08X\n", className.c_str(),
                     static_cast<unsigned>(result));
        return 1;
    }
    int status = 0;
    for (const auto& [id, value] : writes) {
        if (const HRESULT hr = control->Put(id, value); Failed(hr)) {
            std::fprintf(stderr, "lumoxhost: member %d refused the value: 0x%08X\n", id,
                         static_cast<unsigned>(hr));
            status = 2;
        }
    }
    for (const DISPID id : reads) {
        CDispValue value;
        if (const HRESULT hr = control->Get(id, value); Failed(hr)) {
            std::fprintf(stderr, "lumoxhost: member %d cannot be read: 0x%08X\n", id,
                         static_cast<unsigned>(hr));
            status = 2;
        } else {
            std::printf("%d=%s\n", id, FormatValue(value).c_str());
        }
    }
    std::fflush(stdout);
    if (exitAfter) {
        return status;
    }
    QObject::connect(control.get(), &CHostedControl::Click, [] {
        std::printf("Click\n");
        std::fflush(stdout);
    });
    window.show();
    return QApplication::exec();
}
