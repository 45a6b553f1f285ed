/*
 * Builds a QMessageBox for each call, blocks in exec until it is answered, and turns the button
 * into a BoxAnswer.
 */
#include "qt/QtMessageBoxes.h"

#include <QMessageBox>

#include <cstring>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

BoxAnswer QtMessageBoxes::Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) {
    QMessageBox box(parent_.data());
    box.setWindowTitle(FromCodePage932(caption));
    // The texts end their lines with "\n\r"; a box breaks lines at "\n" alone.
    box.setText(FromCodePage932(std::string_view(text, std::strlen(text))).remove(QLatin1Char('\r')));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(icon == BoxIcon::Question ? QMessageBox::Question : QMessageBox::Warning);
    if (style == BoxStyle::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    }
    const int answer = box.exec();
    // An Ok box answers Ok however it was closed. For the other style anything but the Yes button,
    // Escape included, counts as No.
    if (style == BoxStyle::Ok) return BoxAnswer::Ok;
    return answer == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace vosta::qt
