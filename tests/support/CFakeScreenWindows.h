/*
 * Plays the windows side of the application in memory. OpenDocument looks up how a screen is
 * defined and builds a document that owns its view and frame, and the frame joins m_stack. Frames
 * call back into the owner to change their place in that stack and to write the log. Find,
 * ShownTopFirst, the log and the public counters let a test see the outcome. The stack holds plain
 * pointers, so a frame has to leave it before its document is destroyed, which Close takes care
 * of.
 */
#pragma once

#include <QRect>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp1252Case.h"
#include "runtime/core/app/CScreenWindows.h"

// Screen windows without windows: each opened screen file becomes a document
// with a frame and a view that remember their state, the frames are kept in
// a stacking order (bottom first), and every call that changes what is shown
// is written to a log ("top BRAVO", "hide POP1", "focus ALPHA", ...), so a
// test can check what the application asked for and in which order.
//
// A file opens when it exists (or when `openMissing` is set), unless its
// screen name is in `failing`. Screens are full screens unless defined
// otherwise with Define.
class CFakeScreenWindows final : public CScreenWindows {
public:
    // The defaults apply to a screen without a definition. With withView false the document has
    // neither view nor frame and never enters the stack.
    struct Definition {
        bool fullScreen = true;
        bool caption = true;
        bool stationary = false;
        QRect rect;
        bool withView = true;
    };

    // Keeps what it is told and does nothing else; the visible and initialUpdate flags are set by
    // its frame.
    class View final : public CScreenView {
    public:
        explicit View(std::string name) : m_name(std::move(name)) {}
        bool IsVisible() const override { return visible; }
        bool HasInitialUpdate() const override { return initialUpdate; }
        void SetRedraw(bool on) override { redraw = on; }
        void Invalidate() override { ++invalidations; }

        const std::string& Name() const { return m_name; }
        bool visible = false;
        bool initialUpdate = false;
        bool redraw = true;
        int invalidations = 0;

    private:
        std::string m_name;
    };

    // Owned by its document, like the view it points to, which is null if none was given. The
    // owner must outlive the frame, as moves and log lines go through it.
    class Frame final : public CScreenFrame {
    public:
        Frame(CFakeScreenWindows& owner, std::string name, View* view)
            : m_owner(owner), m_name(std::move(name)), m_view(view) {}

        void InitialUpdate(bool show) override {
            if (m_view != nullptr) {
                m_view->initialUpdate = true;
            }
            // With `show` false this hides a frame that was visible. The stacking order stays the
            // same, and the log line does not tell the two cases apart.
            SetVisible(show);
            m_owner.Log("initial " + m_name);
        }
        void AddCaption() override { captionAdded = true; }
        void Place(const QRect& r) override { rect = r; }
        QRect GetRect() const override { return rect; }
        void ShowOnTop() override {
            // No frame to go below means the end of the stack, which is the top.
            m_owner.Restack(this, nullptr);
            SetVisible(true);
            m_owner.Log("top " + m_name);
        }
        // `other` must be a frame of this fake, since it is cast without a check. With `show`
        // false the frame keeps its present visibility, shown or hidden, and just moves.
        void PlaceBelow(CScreenFrame& other, bool show) override {
            m_owner.Restack(this, &other);
            if (show) {
                SetVisible(true);
            }
            m_owner.Log("below " + m_name + " " + static_cast<Frame&>(other).m_name);
        }
        void MoveToBottom() override {
            // Changes the order alone; a hidden frame stays hidden.
            m_owner.RestackBottom(this);
            m_owner.Log("bottom " + m_name);
        }
        void Hide() override {
            // The frame keeps its place in the stack, and ShownTopFirst skips it while hidden.
            SetVisible(false);
            m_owner.Log("hide " + m_name);
        }
        void SetRedraw(bool on) override { redraw = on; }
        void Invalidate() override { ++invalidations; }
        void Update() override { ++updates; }

        const std::string& Name() const { return m_name; }
        bool IsShown() const { return visible; }
        QRect rect;
        bool visible = false;
        bool captionAdded = false;
        bool redraw = true;
        int invalidations = 0;
        int updates = 0;

    private:
        // Keeps the view's visibility in step with the frame's, so code that asks either one gets
        // the same answer.
        void SetVisible(bool on) {
            visible = on;
            if (m_view != nullptr) {
                m_view->visible = on;
            }
        }

        CFakeScreenWindows& m_owner;
        std::string m_name;
        View* m_view;
    };

    // Key work is counted or flagged, not carried out. The definition is copied, so a later Define
    // does not alter an open document.
    class Document final : public CScreenDocument {
    public:
        Document(CFakeScreenWindows& owner, std::string name, const Definition& def)
            : m_name(std::move(name)), m_def(def) {
            // The view comes first because the frame takes a pointer to it. Both live on the heap,
            // so the pointers in the stack stay valid while m_documents grows.
            if (def.withView) {
                m_view = std::make_unique<View>(m_name);
                m_frame = std::make_unique<Frame>(owner, m_name, m_view.get());
            }
        }
        std::string GetName() const override { return m_name; }
        bool IsFullScreen() const override { return m_def.fullScreen; }
        bool HasCaption() const override { return m_def.caption; }
        bool IsStationary() const override { return m_def.stationary; }
        QRect GetWindowRect() const override { return m_def.rect; }
        void SetTitle(const std::string& text) override { title = text; }
        CScreenView* GetFirstView() const override { return m_view.get(); }
        CScreenFrame* GetFrame() const override { return m_frame.get(); }
        void SetUpKeys(CScreenView&) override { ++keySetUps; }
        void DeleteAllKeys() override { keysDeleted = true; }
        void CollectChangeScreenCellHandlers() override { ++cellCollections; }

        View* FakeView() const { return m_view.get(); }
        Frame* FakeFrame() const { return m_frame.get(); }
        std::string title = "untitled";
        int keySetUps = 0;
        bool keysDeleted = false;
        int cellCollections = 0;

    private:
        std::string m_name;
        Definition m_def;
        std::unique_ptr<View> m_view;
        std::unique_ptr<Frame> m_frame;
    };

    // How the screen of that name (any case) opens.
    void Define(const std::string& name, const Definition& def) { m_definitions[ToUpperCp1252(name)] = def; }

    CScreenDocument* OpenDocument(const std::filesystem::path& file, bool visible) override {
        // Noted before the checks, so attempts that fail are listed too.
        opened.push_back(file);
        // The screen name is the file name without its extension: screens/ALPHA.dat opens as
        // ALPHA.
        const std::string name = file.stem().string();
        // The name is put in upper case before the lookup, so an entry of `failing` in lower case
        // would not match. A name listed there fails even with openMissing set.
        if (failing.count(ToUpperCp1252(name)) != 0 || (!openMissing && !std::filesystem::exists(file))) {
            return nullptr;
        }
        const auto found = m_definitions.find(ToUpperCp1252(name));
        const Definition def = found != m_definitions.end() ? found->second : Definition{};
        // Nothing checks for a document already open under that name; a second opening adds
        // another, and Find returns the older one.
        m_documents.push_back(std::make_unique<Document>(*this, name, def));
        Document* doc = m_documents.back().get();
        if (Frame* frame = doc->FakeFrame()) {
            // A new frame starts hidden at the bottom. If it is to be visible, ShowOnTop lifts it
            // and logs "top ALPHA" ahead of "open ALPHA". InitialUpdate is left to the caller.
            m_stack.insert(m_stack.begin(), frame);
            if (visible) {
                frame->ShowOnTop();
            }
        }
        Log("open " + name);
        return doc;
    }

    CScreenDocument* FindDocument(const std::string& name) const override { return Find(name); }

    std::vector<CScreenDocument*> GetDocuments() const override {
        std::vector<CScreenDocument*> docs;
        for (const auto& doc : m_documents) {
            docs.push_back(doc.get());
        }
        return docs;
    }

    // With clientOrigin at (10, 20), a rectangle at (110, 220) moves to (100, 200) and keeps its
    // size.
    QRect ClientFromScreen(const QRect& r) const override { return r.translated(-clientOrigin); }
    int GetCaptionHeight() const override { return captionHeight; }
    void UpdateMainWindow() override { ++mainUpdates; }
    void InvalidateMainWindow(const QRect& r) override { mainInvalidations.push_back(r); }
    void HideMainWindow() override {
        mainHidden = true;
        Log("hide main");
    }
    // The view must be one of this fake's own, as the cast is unchecked. The call is logged and no
    // focus state is kept.
    void SendSetViewFocus(CScreenView& view) override { Log("focus " + static_cast<View&>(view).Name()); }

    // The document of that screen name (any case); null when not open.
    Document* Find(const std::string& name) const {
        for (const auto& doc : m_documents) {
            if (EqualNoCaseCp1252(doc->GetName(), name)) {
                return doc.get();
            }
        }
        return nullptr;
    }
    // Closes a document (as the windows side does when a screen closes).
    void Close(const std::string& name) {
        // Removes all documents of that name, in any case, and writes no log line.
        std::erase_if(m_documents, [&](const auto& doc) {
            if (!EqualNoCaseCp1252(doc->GetName(), name)) {
                return false;
            }
            // Done before the document goes, as its frame dies with it. A document without a frame
            // passes null, which matches nothing in the stack.
            std::erase(m_stack, doc->FakeFrame());
            return true;
        });
    }
    // The names of the shown frames, top first.
    std::vector<std::string> ShownTopFirst() const {
        std::vector<std::string> names;
        // The stack is kept bottom first, so it is walked backwards.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            if ((*it)->IsShown()) {
                names.push_back((*it)->Name());
            }
        }
        return names;
    }
    void Log(const std::string& line) { log.push_back(line); }

    // Grows until the test clears it; nothing here empties it.
    std::vector<std::string> log;
    std::vector<std::filesystem::path> opened;
    std::set<std::string> failing;  // upper-case screen names that do not open
    bool openMissing = false;
    QPoint clientOrigin;
    int captionHeight = 20;
    int mainUpdates = 0;
    std::vector<QRect> mainInvalidations;
    bool mainHidden = false;

private:
    // Puts the frame directly under `below`, or on top when that is null. In the stack [A, B, C],
    // moving A below C gives [B, A, C].
    void Restack(Frame* frame, CScreenFrame* below) {
        // Removed first so that the frame is in the stack once, and before `at` is taken, since
        // erasing would invalidate the iterator.
        std::erase(m_stack, frame);
        auto at = m_stack.end();
        if (below != nullptr) {
            at = std::find(m_stack.begin(), m_stack.end(), static_cast<Frame*>(below));
        }
        m_stack.insert(at, frame);
    }
    void RestackBottom(Frame* frame) {
        std::erase(m_stack, frame);
        m_stack.insert(m_stack.begin(), frame);
    }

    // Keyed by upper-case name; a new definition replaces the old one and counts from the next
    // opening.
    std::map<std::string, Definition> m_definitions;
    std::vector<std::unique_ptr<Document>> m_documents;
    std::vector<Frame*> m_stack;  // bottom first
};
