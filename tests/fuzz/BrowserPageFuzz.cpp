// The browser form over any bytes as a page ("page.html" in the program
// folder): shown, laid out and painted offscreen, with the back and forward
// buttons walked. Pictures, style sheets and links of the page are taken as
// they are written, so the form's refusal of what is not a local file is
// exercised too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QTextBrowser>

#include "tests/fuzz/FuzzScratch.h"
#include "widgets/CBrowserForm.h"

namespace {

QApplication* g_application = nullptr;

}  // namespace

// Fontconfig keeps the font caches Qt has it build until the process ends;
// they are the library's, not a leak of the form.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_application = new QApplication(*argc, *argv);  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto blank = FuzzScratch().Write("program/BlankPage.html", {});
    const auto page = FuzzScratch().Write("program/page.html", FuzzInput(data, size));
    CBrowserForm form;
    form.SetBlankPage(blank);
    form.resize(320, 240);
    form.OnInitialUpdate();
    form.Navigate(page.string());
    form.Navigate(blank.string());
    form.OnBack();
    form.OnForward();
    QImage picture(form.size(), QImage::Format_RGB32);
    form.render(&picture);
    (void)form.Browser()->toPlainText();
    return 0;
}
