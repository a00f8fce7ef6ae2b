#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QRect>

class CCanvas;
class CData;

// What a key handler sees of its key on the screen: the key view's state,
// texts, colours and flashing, and its pointer handling (a handler in a
// modal mode lets its own key follow the pointer). The screen key view
// implements it; handlers without a key (macro steps, the local UDP control)
// have none. Main thread only.
//
// Looks: 0 or -1 the up look, 1 the down look. Colours are 0x00BBGGRR.
// A canvas argument may be null: then nothing is drawn at once.
class CKeyView {
public:
    virtual ~CKeyView() = default;

    // The key's function object, owned by the view; null for a key without one.
    virtual CData* GetFunctionData() const = 0;
    // The function type id of the function object; 0 without one.
    virtual int GetFunctionType() const = 0;
    // 0 no feedback, 1 latching, 2 momentary, 3 slider; other values: inert.
    virtual int GetBehaviourKind() const = 0;

    // The key's own pointer handling of a press (1) or release (0) that a
    // handler passes on, at no particular point: the result the view's
    // pointer handling gives (1 the look changed, 0 nothing to show, -1
    // dropped).
    virtual int HandlePointer(int event, CCanvas* dc) = 0;
    // The same at a point of the view (null: at no particular point), as the
    // screen hands the operator's pointer on; a view that knows no points
    // handles it as above.
    virtual int HandlePointerAt(int event, CCanvas* dc, const QPoint* point) {
        static_cast<void>(point);
        return HandlePointer(event, dc);
    }

    // Shows a state: latching 0 up, 1 down; momentary the pressed flag;
    // slider the position 0 to 100. Without redraw the state is only stored.
    virtual void SetState(int state, CCanvas* dc, int redraw) = 0;
    // Latching: 0 up, 1 down, -1 between a press and its release; momentary:
    // the pressed flag; slider: its position; any other kind -1.
    virtual int GetState() const = 0;

    // A look's value (behaviour, orientation, band count, colours, widths,
    // flash, status line colours); 1 when the code is known, else 0. Nothing
    // is redrawn: the caller redraws through SetState.
    virtual int SetAttribute(short look, short code, int value) = 0;
    // A status line's text or a look's caption; 1 when the code is known.
    virtual int SetAttributeText(short look, short code, std::string_view text) = 0;
    // Status line n (1 to 4, below the band count): its text (first 15
    // characters) and colours, redrawn at once; 0 when done, n when n is
    // not below the band count (then nothing changes).
    virtual int SetStatusLine(int n, std::string_view text, uint32_t textColour, uint32_t backColour) = 0;
    // Empties status line n keeping its colours.
    virtual void ClearStatusLine(int n) = 0;
    // Both looks' captions (first 31 characters), redrawn at once.
    virtual void SetCaption(std::string_view text) = 0;
    // The up look's caption: at most 31 characters, always terminated.
    virtual const char* GetCaption() const = 0;
    // Forces flashing on, or lets the look decide again.
    virtual void SetFlashing(int on) = 0;
    // Derives the bevel colours of both looks again from their face
    // colours, after SetAttribute changed them (base: nothing). Nothing is
    // redrawn.
    virtual void PrepareLookColours() {}

    // Hidden keys are neither painted nor hit.
    virtual void SetShown(int shown) = 0;
    virtual int IsShown() const = 0;
    // The key rectangle in view coordinates.
    virtual QRect GetRect() const = 0;
    // Erases and repaints the whole view the key is shown in; nothing when
    // the key is not shown in a view.
    virtual void InvalidateView() = 0;

    // What a macro being recorded keeps of the key: its name (the comment
    // of the stored key) and the title of the screen it is on; empty when
    // the view knows none.
    virtual std::string GetKeyName() const { return {}; }
    virtual std::string GetScreenTitle() const { return {}; }

    // The channel-assigned flag of an assignable channel key: 1 while the
    // position has a channel under the key's assignment number.
    int GetChannelAssigned() const { return m_nChannelAssigned; }
    void SetChannelAssigned(int flag) { m_nChannelAssigned = flag; }

private:
    int m_nChannelAssigned = 0;
};
