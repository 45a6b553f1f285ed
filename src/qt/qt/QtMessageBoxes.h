#pragma once
// The terminal's message boxes as QMessageBox: the caption, the text
// converted from code page 932, the exclamation or question icon, OK or
// Yes/No buttons. The box is modal to the main window; its event loop may
// deliver socket notifications, which the connection holds back itself.

#include <QPointer>
#include <QWidget>

#include "messages/MessageBox.h"

namespace vosta::qt {

class QtMessageBoxes : public MessageBoxDisplay {
public:
    BoxAnswer Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) override;
    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
};

}  // namespace vosta::qt
