#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QPoint>
#include <QRect>

#include "model/CData.h"
#include "model/keys/CKeyOnOffData.h"

class CKelvoKey;
class QPainter;
class QWidget;

// A run-time key of a screen as the first screen view knows it: what the
// stored key gives the key view (name, function type, behaviour kind,
// orientation, rectangle, line count, both looks) and the function object it
// takes over from the stored key. It draws itself plainly: its face, its
// border and its caption in the off look.
class CPlainScreenKey {
public:
    // Behaviour kinds.
    enum { KindNoFeedback = 0, KindLatching = 1, KindMomentary = 2, KindSlider = 3 };
    // Texts of a look are cut to this many characters.
    static constexpr size_t kMaxTextLength = 31;

    // Takes over the stored key's function object (the key then holds
    // none). The key's comment is the name; its action is the behaviour kind
    // only when the function object exists and has a function type other
    // than 0, else the kind is 0.
    explicit CPlainScreenKey(CKelvoKey& key);
    CPlainScreenKey(const CPlainScreenKey&) = delete;
    CPlainScreenKey& operator=(const CPlainScreenKey&) = delete;

    // The function object's type id, 0 when the key has none.
    uint16_t FunctionType() const;
    const CData* Function() const { return m_pFunction.get(); }
    CData* Function() { return m_pFunction.get(); }
    const std::string& Name() const { return m_strName; }
    int BehaviourKind() const { return m_nKind; }
    int Style() const { return m_nStyle; }
    int Lines() const { return m_nLines; }
    const CKeyOnOffData& OffLook() const { return m_offLook; }
    const CKeyOnOffData& OnLook() const { return m_onLook; }

    // (x, y, x + width, y + height).
    QRect GetRect() const { return m_rect; }
    void Offset(int dx, int dy) { m_rect.translate(dx, dy); }

    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    // Prepares the key for the view it is shown in, once its frame is
    // placed; returns the visible flag.
    bool Setup(QWidget* view);

    // True when the point lies strictly inside the key and the key is
    // visible.
    bool HitTest(QPoint point) const;

    // Draws the key in its off look.
    void Paint(QPainter& painter) const;

private:
    std::string m_strName;
    std::unique_ptr<CData> m_pFunction;
    int m_nKind = KindNoFeedback;
    int m_nStyle = 0;
    int m_nLines = 1;
    QRect m_rect;
    CKeyOnOffData m_offLook;
    CKeyOnOffData m_onLook;
    bool m_bVisible = true;
    QWidget* m_pView = nullptr;
};
