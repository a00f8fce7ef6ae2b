#pragma once

#include <QRect>
#include <filesystem>
#include <string>
#include <vector>

// The windows of the screens of the current group, as the application object
// drives them. The application keeps the bookkeeping (which full screen is
// current, which pop-ups are shown and in which order); the windows side
// opens the screen files into documents with a frame and a view each, and
// places, shows, hides and stacks those frames inside the main window.
// Everything here is called on the main thread only.

class CRtFunction;
class CScreenView;
class CScreenFrame;

// One open screen file.
class CScreenDocument {
public:
    virtual ~CScreenDocument() = default;

    // The screen's name: the file title without its extension, as stored
    // in the document (compared without regard to case).
    virtual std::string GetName() const = 0;
    // A full screen fills the screen area; a pop-up (flag clear) floats over
    // it at its stored window rectangle.
    virtual bool IsFullScreen() const = 0;
    // The pop-up shows its own caption (flag set); when clear, the frame is
    // given a caption of the system's height on opening.
    virtual bool HasCaption() const = 0;
    // Whether the screen may be dragged; a stationary pop-up stays put.
    virtual bool IsStationary() const = 0;
    // The pop-up's stored window rectangle, in screen coordinates.
    virtual QRect GetWindowRect() const = 0;
    virtual void SetTitle(const std::string& title) = 0;

    // The document's first view and its frame; null when it has none.
    virtual CScreenView* GetFirstView() const = 0;
    virtual CScreenFrame* GetFrame() const = 0;

    // Gives the view to every key of the document (their set-up for drawing
    // and input).
    virtual void SetUpKeys(CScreenView& view) = 0;
    // Deletes every key of the document (at shut-down, before the worker
    // threads stop).
    virtual void DeleteAllKeys() = 0;
    // Lets the handlers of the document's change-screen keys collect the
    // channel cell handlers they refer to. Nothing until key handlers exist.
    virtual void CollectChangeScreenCellHandlers() {}
    // Whether the key is one of the document's keys.
    virtual bool HoldsKey(const CRtFunction& /*key*/) const { return false; }
    // The document's keys; none until key handlers exist.
    virtual std::vector<CRtFunction*> GetKeyFunctions() const { return {}; }
};

// The view of a screen document.
class CScreenView {
public:
    virtual ~CScreenView() = default;

    virtual bool IsVisible() const = 0;
    // Whether the view has had its initial update.
    virtual bool HasInitialUpdate() const = 0;
    // Turns redrawing of the view on or off.
    virtual void SetRedraw(bool on) = 0;
    virtual void Invalidate() = 0;
};

// The child frame that holds a screen's view inside the main window.
class CScreenFrame {
public:
    virtual ~CScreenFrame() = default;

    // Runs the frame's initial update (the view's with it), leaving the
    // frame hidden unless `visible`.
    virtual void InitialUpdate(bool visible) = 0;
    // Adds a caption to the frame (pop-ups whose file has none).
    virtual void AddCaption() = 0;
    // Moves and sizes the frame (main-window client coordinates) without
    // activating it or changing its stacking.
    virtual void Place(const QRect& rect) = 0;
    // The frame's rectangle in main-window client coordinates.
    virtual QRect GetRect() const = 0;

    // Puts the frame on top of its siblings and shows it, without moving it.
    virtual void ShowOnTop() = 0;
    // Puts the frame directly below `other`; shows and activates it when
    // `show`, else leaves visibility and activation as they are.
    virtual void PlaceBelow(CScreenFrame& other, bool show) = 0;
    // Puts the frame at the bottom of its siblings without activating it.
    virtual void MoveToBottom() = 0;
    virtual void Hide() = 0;

    virtual void SetRedraw(bool on) = 0;
    virtual void Invalidate() = 0;
    // Repaints what is invalid now.
    virtual void Update() = 0;
};

// The screen documents and what the application needs of the main window.
class CScreenWindows {
public:
    virtual ~CScreenWindows() = default;

    // Opens a screen file into a new document with its frame and view,
    // shown when `visible`; null when the file cannot be opened.
    virtual CScreenDocument* OpenDocument(const std::filesystem::path& file, bool visible) = 0;
    // The open document of that screen name (compared without regard to
    // case); null when none is open.
    virtual CScreenDocument* FindDocument(const std::string& name) const = 0;
    // Every open document, in the order they were opened.
    virtual std::vector<CScreenDocument*> GetDocuments() const = 0;

    // Main window: a rectangle in screen coordinates converted to client
    // coordinates of the main window.
    virtual QRect ClientFromScreen(const QRect& screenRect) const = 0;
    // Height of a frame's caption.
    virtual int GetCaptionHeight() const = 0;
    // Repaints what is invalid in the main window now.
    virtual void UpdateMainWindow() = 0;
    // Invalidates a client rectangle of the main window without erasing.
    virtual void InvalidateMainWindow(const QRect& rect) = 0;
    // Hides the main window (at shut-down).
    virtual void HideMainWindow() = 0;
    // Sends "Set View Focus" for the view to the main window, which brings
    // the view's frame to the top of its siblings and gives it the focus.
    virtual void SendSetViewFocus(CScreenView& view) = 0;
};
