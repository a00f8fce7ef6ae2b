/*
 * Swaps the part of the down caption after its first line for the running time, and can put the
 * caption saved at construction back.
 */
#include "runtime/ui/keys/CTimerKey.h"

#include "drawing/CCanvas.h"

CTimerKey::CTimerKey(CKelvoKey& key, CKeyDocument* document)
    : CScreenKey(key, document), m_strSavedCaption(m_down.caption) {}

bool CTimerKey::ComposeCountdown(std::string& caption, std::string_view text) {
    const size_t cr = caption.find('\r');
    if (cr != std::string::npos) {
        caption.resize(cr);
    }
    if (text.size() > CKeyLook::kMaxCaption) {
        return false;
    }
    // The countdown wins over the kept caption: 20 characters kept and a text of 15 would make 35,
    // so the caption is cut to 16.
    if (caption.size() + text.size() > CKeyLook::kMaxCaption) {
        caption.resize(CKeyLook::kMaxCaption - text.size());
    }
    caption += text;
    return true;
}

void CTimerKey::ShowCountdown(std::string_view text) {
    // The caption is composed before readiness is tested, so a key that is not ready still takes
    // the new text and only skips the drawing.
    if (!ComposeCountdown(m_down.caption, text) || m_nReady == 0) {
        return;
    }
    const CRect& face = m_down.face;
    const CRect area{face.left + 1, face.top + 1, face.right - 1, face.bottom - 2};
    DrawOnView(true, [&](CCanvas& canvas) { DrawCaptionText(area, &m_down, canvas); });
}

void CTimerKey::RestoreCaption() {
    m_down.caption = m_strSavedCaption;
}
