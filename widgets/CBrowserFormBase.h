#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

// The browser form as a program drives it: a web page shown in a window
// with "<<<", ">>>" and "Print" along its bottom edge (the form itself is
// CBrowserForm, on the web engine). The web engine is a large library that
// a program maps only once it makes its first form: Make loads the form's
// library then, so a position whose screens show no page never maps it.
class CBrowserFormBase : public QWidget {
public:
    // What the form's library exports to make a form: a function taking the
    // parent and returning the new form.
    static constexpr const char* kMakeSymbol = "VexlMakeBrowserForm";

    // The form's library: in the folder this library was loaded from, as
    // the programs' own libraries lie together in one folder, where they
    // are built as where they are installed (lib/ beside the programs'
    // bin/), so a moved or installed program finds it too.
    static std::filesystem::path LibraryPath();

    // A new form, child of `parent`; none when the form's library cannot be
    // loaded: `problem` then says so for the operator and the log names the
    // path looked for.
    static CBrowserFormBase* Make(QWidget* parent, std::string* problem = nullptr);

    using QWidget::QWidget;
    ~CBrowserFormBase() override;

    // Lays the browser and the buttons out over the form; with the
    // navigation hidden "<<<" and ">>>" are hidden ("Print" stays).
    virtual void OnInitialUpdate() = 0;
    virtual void SetHideNavigation(bool hide) = 0;
    // The page shown for addresses that are refused.
    virtual void SetBlankPage(const std::filesystem::path& page) = 0;
    // The folder local pages are shown from; none: no local page.
    virtual void SetPageFolder(const std::optional<std::filesystem::path>& folder) = 0;
    // Where "Print" writes a PDF file when no printer is set.
    virtual void SetPrintFolder(const std::filesystem::path& folder) = 0;
    // Shows a page given as an http or https URL, a file path or a "file:"
    // URL. 0, and nothing shown, for an empty address; else 1.
    virtual int Navigate(std::string_view address) = 0;
};
