/*
 * Keeps the text, title and list lines that an encoder key writes in public members, so a test can
 * read them directly. One object serves both display interfaces over the common key view. The
 * selection starts at -1, meaning none; a test picks a line by writing m_selection, and the
 * methods here only read it or reset it.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CData.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/paging/CEncoderEntryView.h"
#include "runtime/keys/paging/CEncoderStackView.h"
#include "tests/support/CTestKeyView.h"

// A key view that is an entry display and a stack list at once: the
// encoder keys find the face they need.
class CEncoderTestView : public CTestKeyView, public CEncoderEntryView, public CEncoderStackView {
public:
    using CTestKeyView::CTestKeyView;

    void AppendText(std::string_view text) override { m_text += text; }
    void DeleteLastChars(int n) override {
        // Deleting more than there is empties the text: "123" less 2 leaves "1", less 5 leaves "".
        // Zero or a negative count changes nothing.
        if (n > 0) {
            m_text.erase(m_text.size() - std::min<size_t>(m_text.size(), static_cast<size_t>(n)));
        }
    }
    void ClearText() override { m_text.clear(); }
    std::string GetText() const override { return m_text; }

    // Titles are cut to 41 characters.
    void SetTitle(std::string_view title) override { m_title = std::string(title.substr(0, 41)); }
    void SetLine(std::string_view text, int n) override {
        // A negative index appends and an existing one replaces; an index past the end changes no
        // line, yet the selection is still cleared.
        if (n < 0) {
            m_lines.emplace_back(text);
        } else if (static_cast<size_t>(n) < m_lines.size()) {
            m_lines[static_cast<size_t>(n)] = std::string(text);
        }
        m_selection = -1;
    }
    void DeleteLastLine() override {
        if (!m_lines.empty()) {
            m_lines.pop_back();
        }
    }
    void ClearLines() override { m_lines.clear(); }
    void DeleteSelectedLine() override {
        // The upper bound matters because DeleteLastLine and ClearLines leave m_selection as it
        // is, possibly past the end.
        if (m_selection >= 0 && static_cast<size_t>(m_selection) < m_lines.size()) {
            m_lines.erase(m_lines.begin() + m_selection);
        }
        m_selection = -1;
    }
    int GetSelection() const override { return m_selection; }

    std::string m_text;
    std::string m_title;
    std::vector<std::string> m_lines;
    int m_selection = -1;
};

// An encoder key on that view, not bound, with its handler.
inline std::unique_ptr<CRtFunction> MakeEncoderTestKey(std::unique_ptr<CData> data,
                                                       const std::string& caption = "") {
    // `data` must not be null, and is written before the view takes it over.
    data->m_wBindingKind = BIND_NOT_BOUND;
    auto view = std::make_unique<CEncoderTestView>(std::move(data), 2);
    view->SetCaption(caption);
    auto key = std::make_unique<CRtFunction>(std::move(view));
    // The handler is created last, when the key already has its view and caption.
    key->CreateHandler(0);
    return key;
}
