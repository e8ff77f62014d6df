#pragma once

#include "ui/GeneralWindow.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ferlo {

// "AÇIKLAMA": a larger box for a voucher's description. "Tamam" keeps the
// text without surrounding blanks, cut to 255 characters; an apostrophe or
// an exclamation mark typed into it is ignored.
class DescriptionEditor : public GeneralWindow {
    Q_OBJECT
public:
    explicit DescriptionEditor(const QString& description, QWidget* parent = nullptr);

    QPlainTextEdit* Memo7 = nullptr;
    QPushButton* BitBtn3 = nullptr; // "Tamam"

    // The confirmed text; set by "Tamam" only.
    const QString& confirmedText() const { return m_confirmed; }

    void BitBtn3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_confirmed;
};

// The last text confirmed with "Tamam" in any editor of this run; empty at
// start.
const QString& SharedDescriptionText();

// Opens the editor modally on `description`. The confirmed text after
// "Tamam"; nothing when the editor was closed otherwise (Esc, close box), so
// the caller keeps its own text.
std::optional<QString> ShowDescriptionEditor(const QString& description, QWidget* parent = nullptr);

// The "..." button beside a voucher's description box: the editor on the
// box's text without surrounding blanks; "Tamam" puts the confirmed text
// into the box.
void EditDescriptionOf(QLineEdit& box, QWidget* parent);

} // namespace ferlo
