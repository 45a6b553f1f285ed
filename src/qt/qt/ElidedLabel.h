#pragma once
// A one-line text field of the status bar that gives way when the bar is
// narrow: it asks for the whole text's width but takes less, and then shows
// the text's beginning and an ellipsis, so that the fields beside it keep
// theirs.

#include <QString>
#include <QWidget>

namespace vosta::qt {

class ElidedLabel : public QWidget {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // What shows at the field's present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace vosta::qt
