#pragma once

#include "cheques_instalments/InstalmentRecords.h"
#include "cheques_instalments/InstalmentSlip.h"

#include <QDialog>
#include <optional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class GradientPanel;
class Shell;

// The line window: one instalment of a plan added ("Yeni Taksit Ekle") or
// changed ("Taksit Değiştir") by hand. Prepared and shown by
// OpenInstalmentSlip.
class TFormTaksitDekont : public QDialog {
    Q_OBJECT
public:
    explicit TFormTaksitDekont(Shell& shell, QWidget* parent = nullptr);

    // Mode 1: a new instalment on `plan`'s side. `planUnbalanced`: the tab
    // holds the plan as unbalanced (no plan-total question then).
    void prepareNew(const InstalmentPlanRecord& plan, bool planUnbalanced);
    // Mode 2: instalment row `line` of `plan` changed.
    void prepareChange(const InstalmentPlanRecord& plan, const InstalmentLineRecord& line);

    // What the save does: 9, 10 (a new instalment) or 11 (a change).
    InstalmentSlipOperation CurrentSlipOperation = InstalmentSlipOperation::NewBorc;
    // The row this window saved; nothing until a save succeeds.
    std::optional<qint64> savedId;

    // --- handlers -----------------------------------------------------
    void BitBtn2Click(); // "Kaydet"
    void CheckBoxVadeTarihiniSilChange();
    void BitBtn5Click();   // "Açıklamayı Gör"

    // The due date the save writes: nothing when the box is ticked on a
    // changed row, otherwise the picker's date.
    std::optional<QDate> dueDate() const;
    // The template list: every template of Temp, of every operation.
    void loadAllTemplates();

    // --- controls -------------------------------------------------------
    GradientPanel* Panel1 = nullptr; // the entry fields
    QLineEdit* Edit2 = nullptr;      // "Taksit No": digits only, at most 10
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit1 = nullptr;       // description, at most 150
    QPushButton* BitBtn5 = nullptr;   // "Açıklamayı Gör"
    QCheckBox* CheckBox2 = nullptr;   // "Bu Açıklamayı Şablon Olarak Kaydet"
    AmountBox* DBEdit1 = nullptr;     // "Tutar"
    QDateEdit* DateTimePicker3 = nullptr; // due date, "YOK" when empty
    QCheckBox* CheckBoxVadeTarihiniSil = nullptr; // "Vade Tarihini Sil" / "Vade Tarihi Yok"
    QTableWidget* DBGrid1 = nullptr; // "Kayıtlı Şablon Açıklamalar"
    QAction* MenuItem1 = nullptr;    // "Hepsini Sırala"
    QPushButton* BitBtn4 = nullptr;  // "Açıklamayı Sil"
    QPushButton* BitBtn1 = nullptr;  // "İptal"
    QPushButton* BitBtn2 = nullptr;  // "Kaydet"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The amount check, then the plan-total question; true when the save
    // may go on.
    bool mayPost();
    InstalmentSlipEntry entry() const;

    Shell& m_shell;
    InstalmentPlanRecord m_plan;
    std::optional<InstalmentLineRecord> m_line; // the row changed
    bool m_planUnbalanced = false;
};

} // namespace ferlo
