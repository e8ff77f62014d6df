#pragma once

#include "quick_sale/Till.h"

#include <QDialog>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace ferlo {

class SettingsIni;

// "Nakit ve K.Kartı İle Ödeme": the cash and the card part of a split
// payment. A key in one box goes through the till's keypad routine, which
// writes the typed part and the rest of the total into the other box. A
// click in a box opens the keypad window for it until its enter key.
class TFormParcaliOdeme : public QDialog {
    Q_OBJECT
public:
    // `reportError` takes a failure of the keypad routine.
    TFormParcaliOdeme(const SettingsIni& ini, Till& till, std::function<void(const QString&)> reportError,
                      QWidget* parent = nullptr);
    ~TFormParcaliOdeme() override;

    // True after İPTAL (SplitPaymentCancelled).
    bool cancelled() const { return m_cancelled; }

    // TAMAM: closes when both parts are given.
    void SpeedTamamClick();
    // İPTAL: closes as cancelled.
    void SpeedIptalClick();

    QLineEdit* DBEdit31 = nullptr; // "Nakit Alınan Miktar"
    QLineEdit* DBEdit32 = nullptr; // "Kredi Kartından Çekilen Miktar"
    QPushButton* SpeedTamam = nullptr;
    QPushButton* SpeedIptal = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The box becomes the keypad's target: sky blue, the other box default,
    // the typed text and both parts emptied.
    void enterBox(QLineEdit* box);
    // A key typed in `box`; true when consumed.
    bool keyIn(QLineEdit* box, const QKeyEvent& key);
    // One keypad key for `box`, typed or from the keypad window: both parts
    // shown again, the caret at the end of the box.
    void applyKey(QLineEdit* box, const QString& key);
    // The keypad window for `box`, modal, freed when it closes.
    void openKeypad(QLineEdit* box);
    void showParts();
    // The keypad target that names `box`.
    QString targetOf(const QLineEdit* box) const;

    const SettingsIni& m_ini;
    Till& m_till;
    std::function<void(const QString&)> m_reportError;
    bool m_cancelled = false;
};

} // namespace ferlo
