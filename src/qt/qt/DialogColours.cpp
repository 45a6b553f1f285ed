#include "qt/DialogColours.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace vosta::qt {

void SetDialogColours() {
    // A palette for the class: a dialog's labels, check boxes and group
    // boxes take it from their dialog; only the ground and its text change.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    QApplication::setPalette(palette, "QDialog");
}

}  // namespace vosta::qt
