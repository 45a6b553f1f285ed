/*
 * Lets the operator pick a fixed-pitch face, a listed point size, bold and italic, with a sample
 * that follows each change. Families pass either by the font database's word or by measuring their
 * advances. The widgets themselves hold the choice: Select writes to them, SelectedFont builds a
 * font from them, and the sample is drawn with that same font, so there is no second copy to keep
 * in step.
 */
#include "qt/FixedPitchFontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include <cstdlib>
#include <iterator>

#include "qt/WindowTexts.h"

namespace vosta::qt {

namespace {
// Kept in ascending order: the first and last entries are reported as the smallest and largest
// size.
constexpr int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36};
}

int FixedPitchFontDialog::SmallestPointSize() { return kPointSizes[0]; }
int FixedPitchFontDialog::LargestPointSize() { return kPointSizes[std::size(kPointSizes) - 1]; }

// The database's yes is taken at once; its no is checked by measuring at 16 pixels. The family
// must first resolve to itself, since a substitute's widths would say nothing about the face asked
// for.
bool FixedPitchFontDialog::IsFixedPitch(const QString& family) {
    if (QFontDatabase::isFixedPitch(family)) return true;
    QFont font(family);
    font.setPixelSize(16);
    if (QFontInfo(font).family() != family) return false;  // not this face after all
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(QLatin1Char('M'));
    // Narrow and wide characters are both compared with M, and one difference refuses the face:
    // with M at 10 and i at 4 it is proportional.
    for (QChar c : QStringLiteral("iW.0 l_")) {
        if (metrics.horizontalAdvance(c) != advance) return false;
    }
    // A face whose advances are all 0 gets through the loop and is refused here.
    return advance > 0;
}

QStringList FixedPitchFontDialog::FixedPitchFamilies() {
    QStringList fixed;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family) && IsFixedPitch(family)) fixed << family;
    }
    return fixed;
}

FixedPitchFontDialog::FixedPitchFontDialog(const QFont& initial, QWidget* parent, Language language)
    : QDialog(parent),
      families_(new QListWidget(this)),
      sizes_(new QListWidget(this)),
      bold_(new QCheckBox(this)),
      italic_(new QCheckBox(this)),
      sample_(new QLabel(this)) {
    const FontDialogTexts texts = FontDialogTextsFor(language);
    setWindowTitle(texts.title);
    bold_->setText(texts.bold);
    italic_->setText(texts.italic);
    bold_->setObjectName(QStringLiteral("bold"));
    italic_->setObjectName(QStringLiteral("italic"));
    families_->addItems(FixedPitchFamilies());
    for (int size : kPointSizes) sizes_->addItem(QString::number(size));
    sample_->setText(QString::fromUtf8("AaBbYyZz 0123 ｱｲｳ 漢字かな"));
    sample_->setMinimumHeight(48);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QGridLayout(this);
    auto* faceLabel = new QLabel(texts.face, this);
    auto* sizeLabel = new QLabel(texts.size, this);
    faceLabel->setObjectName(QStringLiteral("faceLabel"));
    sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    faceLabel->setBuddy(families_);  // the mnemonic goes to its list; without one the "&" shows
    sizeLabel->setBuddy(sizes_);
    layout->addWidget(faceLabel, 0, 0);
    layout->addWidget(sizeLabel, 0, 1);
    layout->addWidget(families_, 1, 0, 3, 1);
    layout->addWidget(sizes_, 1, 1);
    layout->addWidget(bold_, 2, 1);
    layout->addWidget(italic_, 3, 1);
    layout->addWidget(sample_, 4, 0, 1, 2);
    layout->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Any change of face, size or style redraws the sample from the widgets' present state.
    for (QListWidget* list : {families_, sizes_})
        connect(list, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
    for (QCheckBox* box : {bold_, italic_}) connect(box, &QCheckBox::toggled, this, [this] { ShowSample(); });
    // QFontInfo describes the font that was really matched, so the list is searched for the face
    // in use and not for a name that was only requested.
    const QFontInfo info(initial);
    Select(info.family(), info.pointSize() > 0 ? info.pointSize() : 12, info.bold(), info.italic());
}

void FixedPitchFontDialog::Select(const QString& family, int pointSize, bool bold, bool italic) {
    // The whole name is compared without regard to case. An unknown family keeps the present
    // choice, and the first row is taken only when nothing is chosen yet.
    const QList<QListWidgetItem*> found = families_->findItems(family, Qt::MatchFixedString);
    if (!found.isEmpty()) {
        families_->setCurrentItem(found.first());
    } else if (families_->count() > 0 && !families_->currentItem()) {
        families_->setCurrentRow(0);
    }
    int nearest = 0;
    for (int i = 0; i < static_cast<int>(std::size(kPointSizes)); ++i) {
        // The strict comparison lets the smaller size win a tie: 13 is one away from both 12 and
        // 14 and gives 12. Sizes beyond the ends take the end, so 48 gives 36.
        if (std::abs(kPointSizes[i] - pointSize) < std::abs(kPointSizes[nearest] - pointSize)) nearest = i;
    }
    sizes_->setCurrentRow(nearest);
    bold_->setChecked(bold);
    italic_->setChecked(italic);
    // The signals fire only for values that change, so the sample is set here in any case.
    ShowSample();
}

QFont FixedPitchFontDialog::SelectedFont() const {
    // With no face chosen the family is empty and Qt picks the font; a missing size falls back to
    // 12.
    QFont font(families_->currentItem() ? families_->currentItem()->text() : QString());
    font.setPointSize(sizes_->currentItem() ? sizes_->currentItem()->text().toInt() : 12);
    font.setBold(bold_->isChecked());
    font.setItalic(italic_->isChecked());
    font.setFixedPitch(true);
    return font;
}

void FixedPitchFontDialog::ShowSample() { sample_->setFont(SelectedFont()); }

}  // namespace vosta::qt
