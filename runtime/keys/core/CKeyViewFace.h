#pragma once

#include <typeinfo>

#include "runtime/keys/core/CKeyView.h"

// One face of a handler's key view (an interface the view may implement
// besides CKeyView, such as a list or an edit field), found by a cross cast
// that is remembered. The cast's result depends only on the view's address
// and its dynamic type: while both are the ones of the last cast, the face
// found then is returned without walking the view's classes again (a walk
// of several hundred instructions, made on every change the key shows). A
// view made anew at a freed view's address either has another type, and is
// cast again, or the same type and so the same face at that address. Main
// thread only, as the handlers that keep one.
template <class Face>
class CKeyViewFace {
public:
    // The face of the view; null for a null view or one without the face.
    Face* Of(CKeyView* view) const {
        if (view == nullptr) {
            return nullptr;
        }
        const std::type_info* type = &typeid(*view);
        if (view != m_view || type != m_type) {
            m_face = dynamic_cast<Face*>(view);
            m_view = view;
            m_type = type;
        }
        return m_face;
    }

private:
    mutable CKeyView* m_view = nullptr;
    mutable const std::type_info* m_type = nullptr;
    mutable Face* m_face = nullptr;
};
