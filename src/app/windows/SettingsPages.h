#pragma once

#include "session/SettingsRecord.h"
#include "ui/GeneralWindow.h"

#include <QStringList>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace ferlo {

class TForm1;

// "Çalışma Ayarları": the administrator's company-wide options and this
// machine's options, a page button and a sub-page for each group. Every
// list saves the moment a person picks an entry; there is no save button.
class WorkingSettingsWindow : public GeneralWindow {
    Q_OBJECT
public:
    explicit WorkingSettingsWindow(TForm1& main);

    enum Page { General, Currency, Invoice, Cheques, Scales, Receipts, QuickSale, PageCount };
    // Presses a page button: loads its sub-page's values and shows it.
    void showPage(Page page);

    std::array<QPushButton*, PageCount> pageButtons{};
    QStackedWidget* pages = nullptr;

    // "Genel Ayarlar"
    QComboBox* startField = nullptr;     // the start field of the document windows
    QComboBox* defaultCashBox = nullptr; // "Varsayılan Kasa Hesabı", each entry with its ID
    QComboBox* defaultBank = nullptr;    // "Varsayılan Banka Hesabı", each entry with its ID
    QComboBox* autoBackup = nullptr;     // "Otomatik Yedekleme"
    QLineEdit* backupFolder = nullptr;   // "Otomatik Yedekleme Yolu"
    QPushButton* backupFolderButton = nullptr;
    QCheckBox* closeQuestion = nullptr;  // "Kapanış Sorgusu"
    QComboBox* screenLock = nullptr;     // "Otomatik Ekran Kilidi"
    // "Kıymet Birimleri"
    QComboBox* currency = nullptr;
    QComboBox* subUnit = nullptr;
    // "Fatura Ayarları"
    QComboBox* paymentAfterInvoice = nullptr;
    // "Çek/Senet Ayarları"
    QComboBox* dueWarning = nullptr;
    // "Terazi Ayarları": first, second, third scale
    std::array<QComboBox*, 3> scalePrefix{};
    std::array<QComboBox*, 3> scaleMeaning{};
    // "Tahsilat/Ödeme"
    QComboBox* voucherReceipt = nullptr;
    // "Hızlı Satış"
    QComboBox* customerDisplay = nullptr;
    QComboBox* scaleWindow = nullptr;
    QLineEdit* scaleSeconds = nullptr;
    QComboBox* autoConfirm = nullptr;
    QComboBox* receiptAfterSale = nullptr;
    QComboBox* receiptPrinterPort = nullptr;
    QComboBox* warningSound = nullptr;
    QComboBox* scalePort = nullptr;
    QComboBox* receiptType = nullptr;

private:
    QComboBox* addList(QWidget* page, const QString& caption, const QStringList& entries);
    void buildGeneral(QWidget* page);
    void buildQuickSale(QWidget* page);

    void loadPage(Page page);
    void loadGeneral();
    void loadCurrency();
    void loadInvoice();
    void loadCheques();
    void loadScales();
    void loadReceipts();
    void loadQuickSale();

    // A company-file setting picked in `list`: `save` writes it in one
    // posting (the commit refreshes the views and reloads the settings
    // record), then `after`. A failed save is reported and the page shows
    // what is stored again.
    void onPick(QComboBox* list, Page page, const QString& tag, std::function<void(int)> save,
                std::function<void()> after = {});
    // A machine option picked in `list`: written to settings.ini.
    void onPickOption(QComboBox* list, Page page, const char* section, const char* key, const QString& tag,
                      bool storeText = false);
    void saveOption(Page page, const QString& tag, const std::function<void()>& write);
    void chooseBackupFolder();
    void scaleSecondsEdited(const QString& text);
    void idleLockFollowsSettings();

    TForm1& m_main;
};

// "İşyeri Bilgileri": the company's own record, printed at the head of the
// receipt and the account summary.
class TFormSirketKayit : public GeneralWindow {
    Q_OBJECT
public:
    explicit TFormSirketKayit(TForm1& main);

    void fill(const CompanyRecord& record);
    // "Kaydet"
    void BitBtn2Click();

    QLineEdit* Unvan = nullptr;
    QLineEdit* Yetkili = nullptr;
    QLineEdit* Gsm = nullptr;
    QLineEdit* Tel = nullptr;
    QLineEdit* Adres = nullptr;
    QLineEdit* il = nullptr;
    QLineEdit* ilce = nullptr;
    QLineEdit* VergiDaire = nullptr;
    QLineEdit* VergiNo = nullptr;
    QLineEdit* EPosta = nullptr;
    QLineEdit* Web = nullptr;
    QPushButton* BitBtn2 = nullptr; // "Kaydet"
    QPushButton* exitButton = nullptr; // "Çıkış"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CompanyRecord typed() const;

    TForm1& m_main;
};

// "Görsel Ayarlar": the two colours of the panels' gradient and whether it
// is painted, written to settings.ini the moment they change.
class TFormGorsel : public GeneralWindow {
    Q_OBJECT
public:
    explicit TFormGorsel(TForm1& main);

    // A preset picture: 0 to 3.
    void choosePreset(int preset);
    // A swatch clicked: the colour dialog, and on OK the colour stored.
    void chooseUpper();
    void chooseLower();

    QCheckBox* CheckBox1 = nullptr; // "Renk Aktif ?"
    std::array<QToolButton*, 4> presets{};
    QPushButton* upperSwatch = nullptr;
    QPushButton* lowerSwatch = nullptr;

private:
    void chooseColour(const char* key, const QString& tag);
    void showSwatches();

    TForm1& m_main;
};

} // namespace ferlo
