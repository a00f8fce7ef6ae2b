#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "platform/CMessageBoxHost.h"

template <class W>
inline W& Control(QWidget& dialog, const char* id) {
    W* w = dialog.findChild<W*>(QLatin1String(id));
    if (w == nullptr) {
        throw std::runtime_error(std::string("no control ") + id);
    }
    return *w;
}

// The shown top-level window of that class; null when none is shown.
template <class W>
inline W* ShownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<W*>(widget); window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Runs every modal dialog for real and drives it, once shown, with the
// action the test gives; message boxes are noted and get their default
// answer.
class CRunningHost final : public CMessageBoxHost {
public:
    explicit CRunningHost(std::function<void(QWidget&)> drive) : m_drive(std::move(drive)) {}
    int Ask(const CMessageRequest& request, const std::function<int()>& run) override {
        m_asked.push_back(request);
        if (!run) {
            return request.defaultAnswer;
        }
        QTimer::singleShot(0, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                ADD_FAILURE() << "no modal dialog shown";
                return;
            }
            m_drive(*dialog);
        });
        return run();
    }
    std::vector<CMessageRequest> m_asked;

private:
    std::function<void(QWidget&)> m_drive;
};

// Every direct child of a dialog has a name of its own.
inline void ExpectNamedControls(QWidget& dialog) {
    std::set<QString> names;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_FALSE(child->objectName().isEmpty()) << child->metaObject()->className();
        EXPECT_TRUE(names.insert(child->objectName()).second) << child->objectName().toStdString();
    }
}
