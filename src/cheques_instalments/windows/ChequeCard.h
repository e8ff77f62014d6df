#pragma once

#include "cheques_instalments/ChequeCardRules.h"
#include "reports/ListReport.h"

#include <QDialog>
#include <QString>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class GradientPanel;
class Shell;

// The card of a cheque or note ("Çek - Senet"): a new paper of a kind, or
// the change of a saved one. Prepared and shown by OpenChequeCard.
class TFormCekSenet : public QDialog {
    Q_OBJECT
public:
    explicit TFormCekSenet(Shell& shell, QWidget* parent = nullptr);

    // A new paper of `kind`: now as date, time and (not yet chosen) due date.
    void prepareNew(const QString& kind);
    // The change of `paper`; a document's paper keeps its date, time,
    // account and amount.
    void prepareChange(const ChequePaper& paper);

    // The ID of the paper saved; nothing while none was.
    std::optional<qint64> savedId() const { return m_saved; }

    // The paper as the boxes show it.
    ChequePaper paperOfCard() const;
    // The card's checks, each refusal told in a message box.
    bool ValidateCheque();
    ListReport receiptReport() const;

    // --- handlers -----------------------------------------------------
    void Edit1Click();            // the account, also F6
    void DateTimePicker9Change(); // the day count
    void BitBtn2Click();          // "Kaydet"
    void BitBtn19Click();         // the receipt

    QString CardMode; // "Yeni Kayıt" or "Kayıt Değiştir"
    QString CardKind; // a ChequeKind
    qint64 SelectedCariID = 0;
    QString SelectedCariUnvan;

    GradientPanel* Panel3 = nullptr;
    QLabel* Label7 = nullptr; // the header
    GradientPanel* Panel1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr; // "Tarih"
    QTimeEdit* DateTimePicker2 = nullptr; // "Saat"
    QLineEdit* Edit1 = nullptr;           // "Cari Hesap"
    GradientPanel* Panel2 = nullptr;
    QDateEdit* DateTimePicker9 = nullptr; // "Vade"
    QLineEdit* Edit9 = nullptr;           // "Gün"
    QLineEdit* Edit2 = nullptr;           // "Borçlu"
    QLineEdit* Edit3 = nullptr;           // "Açıklama"
    AmountBox* DBEdit1 = nullptr;         // "Tutar"
    QPushButton* BitBtn1 = nullptr;       // "İptal"
    QPushButton* BitBtn2 = nullptr;       // "Kaydet"
    QPushButton* BitBtn19 = nullptr;      // the receipt

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDayCount(const QString& text, bool chosen);

    Shell& m_shell;
    qint64 m_paperId = 0; // the paper a change was opened with
    std::optional<qint64> m_saved;
};

} // namespace ferlo
