#pragma once
// View > Font's dialog: faces, sizes and the bold and italic styles,
// limited to fixed-pitch faces. Qt's own font dialog with its monospaced
// filter leaves out the faces that fontconfig calls dual-width, IPAGothic
// among them, whose half-width glyphs all have one advance and whose
// double-byte glyphs twice that: exactly the faces the grid wants. So the
// faces are measured here instead. The dialog has no effects section. Its
// texts are in the terminal's language; OK and Cancel are Qt's own.

#include <QDialog>
#include <QFont>
#include <QStringList>

#include "messages/MessageTable.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace vosta::qt {

class FixedPitchFontDialog : public QDialog {
public:
    // Its texts in language.
    FixedPitchFontDialog(const QFont& initial, QWidget* parent, Language language = Language::English);

    QFont SelectedFont() const;
    // Selects a face and a size in points (the nearest listed), as the operator would.
    void Select(const QString& family, int pointSize, bool bold, bool italic);

    // The ends of the sizes offered, in points.
    static int SmallestPointSize();
    static int LargestPointSize();

    // The faces whose Latin letters, digits and space all advance alike.
    static QStringList FixedPitchFamilies();
    static bool IsFixedPitch(const QString& family);

private:
    void ShowSample();

    QListWidget* families_;
    QListWidget* sizes_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QLabel* sample_;
};

}  // namespace vosta::qt
