#pragma once

#include <utility>

#include <QLatin1String>
#include <QWidget>

// Creates a child control owned by its parent, named by its control id so
// that the program and its tests find it.
template <class W, class... Args>
W* AddControl(QWidget* parent, const char* id, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QLatin1String(id));
    return w;
}
