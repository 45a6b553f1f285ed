#pragma once
// Help > Contents: a small window that shows a help file from the working
// directory, its code page 932 text converted, from its first line; a file
// that cannot be read is reported in the window itself. One window, shown
// beside the terminal and reused by the next Help > Contents.

#include <QPointer>
#include <QWidget>

#include "window/Help.h"

class QPlainTextEdit;

namespace vosta::qt {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent);
    // Reads the file by its bare name and shows it, or says it is missing.
    void ShowFile(const char* fileName);
    QString Text() const;

private:
    QPlainTextEdit* text_;
};

class QtHelpViewer : public HelpViewer {
public:
    void ShowContents(const char* fileName) override;
    void SetParent(QWidget* parent) { parent_ = parent; }
    HelpWindow* Window() const { return window_.data(); }

private:
    QPointer<QWidget> parent_;
    QPointer<HelpWindow> window_;
};

}  // namespace vosta::qt
