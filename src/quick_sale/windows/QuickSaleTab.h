#pragma once

#include "quick_sale/QuickSalePosting.h"
#include "quick_sale/Till.h"
#include "quick_sale/TillDiscount.h"
#include "ui/Layouts.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QWheelEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTimer;

namespace ferlo {

class Shell;
struct FoundStock;
struct ShortcutGroup;
class TFormKeyPad;

// The basket as the till's grid shows it: "Stok No", "Stok Adı", "Miktar",
// "Birim Fiyat", "İndirim", "Toplam" and the column whose button deletes
// the line.
class BasketModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `currency`: the settings' currency text, asked at every paint.
    BasketModel(const TillBasket& basket, std::function<QString()> currency, QObject* parent = nullptr);
    // After any change of the basket.
    void changed();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static constexpr int DeleteColumn = 6;

private:
    const TillBasket& m_basket;
    std::function<QString()> m_currency;
};

// The till tab "Hızlı Satış": the barcode and stock-number boxes of the
// entry panel, the basket and the sale total. Its rules are the till's
// (src/quick_sale); this page shows what they leave and sounds what they
// ask for.
class QuickSaleTab : public QWidget {
    Q_OBJECT
public:
    explicit QuickSaleTab(Shell& shell, QWidget* parent = nullptr);
    ~QuickSaleTab() override;

    Till& till() { return m_till; }

    // The till set-up (receipt header, scales, sounds, the sale counter),
    // run the first time the tab is shown and by the shortcut panel.
    void SetUpTill();
    // The tab came into view: the shortcut panel is built again when stale.
    void shown();

    // The shortcut panel: a tab of PageControl6 per shortcut group with its
    // buttons and "Kısayol Ekle", then the till set-up. Without a group it
    // offers to create one. Any existing tabs go first.
    void BuildQuickSaleShortcutPanel();
    // A shortcut button pressed: its stock into the basket, on the sale page.
    void ShortcutButtonClick(qint64 stokNo);
    // F10: the next group's tab, after the last the first.
    void F10();
    // The height of the group tabs; settings.ini [SGRPBut] "0" at each build.
    void setShortcutTabHeight(int pixels);
    // Openers the editors' windows fill in; unset they do nothing.
    std::function<void()> openShortcutEditor; // "Kısayol Ekle"
    std::function<void()> openGroupEditor;    // the offer to create a group
    std::function<void()> openCustomerWindow; // [HS] MEk 0 at a build
    // A character typed into the barcode box that opens the type-ahead
    // stock picker (OpensStockPicker); the key is taken.
    std::function<void(const QString& typed)> openTypeAhead;

    // Enter or Space in the boxes, as a scanner or a person types them.
    void EditBarkodEnter();
    void EditStokNoEnter(bool fromBarcodeBox);
    // A stock the shared picker chose while the till is open.
    void takeStock(const FoundStock& stock);
    // Deletes the current basket line (SpeedSil, Ctrl+S, the grid's button
    // column); refused on the discount page.
    void deleteCurrentLine();
    // The tool column, on the sale page: the previous and the next line,
    // the stock picker (Ctrl+B) whose choice goes into the basket, one more
    // or one less of the current line (Ctrl+A, Ctrl+Z).
    void SpeedPriorClick() { moveCurrentLine(-1); }
    void SpeedNextClick() { moveCurrentLine(1); }
    void SpeedStokBulClick();
    void SpeedArttirClick();
    void SpeedAzaltClick();

    // The keypad area: F7 the banknotes and the tendered amount, F8 the
    // digit pad, F9 the quantity keys; Panel91 shows the next page.
    void showKeypadPage(int page);
    void F7();
    void F8();
    // A key of the digit pad, the tendered-amount box or the basket grid
    // ("0".."9", "Sil", "Enter", or the comma) for the keypad's target.
    void keypadKey(const QString& key);
    void keypadComma();
    // The tendered-amount box taken: the tender starts again from 0.
    void DBEditAlinanParaEnter();
    // The basket grid taken: the keypad writes the current line.
    void DBGridHizliSatisEnter();
    // F11: the digit pad writes the quantity or the unit price.
    void SpeedMiktarFiyatClick();
    // The payment keys F1 cash, F2 card, F3 cash and card, F4 credit: the
    // customer (the account list's current account, or one chosen now), a
    // basket with lines, for F3 the split parts and for F4 the due date,
    // then the sale, the key's button disabled while it posts.
    void SpeedNakitClick() { payWith(QuickSaleKind::Nakit); }
    void SpeedKKartiClick() { payWith(QuickSaleKind::KKarti); }
    void SpeedNakitKKartiClick() { payWith(QuickSaleKind::NakitKKarti); }
    void SpeedVeresiyeClick() { payWith(QuickSaleKind::Veresiye); }
    void payWith(const QString& kind);
    // F5: holds the sale in progress, or brings the held sale back.
    void SpeedBekleClick();
    // Sells the basket: posted in one transaction, then the account list
    // shows the customer, the lists are refreshed, the receipt printed by
    // the settings, the basket cleared. Nothing for an empty basket.
    std::optional<PostedQuickSale> sell(const QString& kind, std::optional<QDate> creditDueDate = std::nullopt);

    // The discount page: opened on a basket with lines (Ctrl+T), on its
    // line tab; Ctrl+T there switches between the line and the sale tab.
    void SpeedIndirimClick();
    void CtrlT();
    bool onDiscountPage() const;
    // Apply the percent to the current line / to every line, then back to
    // the sale page; nothing while the discounted total is empty.
    void BitBtn29Click() { applyDiscount(DiscountScope::Line); }
    void BitBtn31Click() { applyDiscount(DiscountScope::Sale); }
    // Back to the sale page (BitBtn28, BitBtn30, Esc).
    void BitBtn28Click();

    // F6: the customer chosen in the account picker becomes the till's
    // customer and Panel86 shows its title; closed without a choice nothing
    // changes.
    void Panel86Click();
    // Enter in EditFaturaNo: the invoice of the typed code, then the box
    // is emptied.
    void EditFaturaNoEnter();
    // Ctrl+Space: the number of basket lines in a message.
    void showLineCount();
    // "Kolonları Sıfırla": the basket grid's column widths, font size and
    // colours back to their defaults.
    void resetBasketColumns();
    // "Zemin Rengi", "Satır Rengi", "Yazı Rengi": a colour chosen in the
    // colour window becomes the basket grid's background, selected-row or
    // text colour and is written to settings.ini at once.
    enum class BasketColour { Grid, Row, Text };
    void chooseBasketColour(BasketColour which);
    // "Görseli Sıfırla": the keypad area back to its first width.
    void resetKeypadArea();

    // The till's layout: the panel sizes, the keypad page, the basket
    // grid's colours, font and column widths from settings.ini, applied the
    // first time the tab is shown; written by the exit save only when the
    // person changed any of them during the run.
    void LoadQuickSaleLayout();
    void SaveQuickSaleLayout();
    bool layoutChanged() const { return m_layout.changed; }
    // The keypad window of the tendered amount, made at its first use.
    TFormKeyPad* keypadWindow() const { return m_keypadWindow; }
    // Opens the invoice of a code; the document lists' go-to by default.
    std::function<void(qint64 kod)> goToInvoice;

    // --- controls -------------------------------------------------------------
    // The panels: Panel76 the left part (the total Panel79, the entry
    // panel Panel80, Panel83 with the tool column Panel92 and the basket
    // Panel93, the payment keys Panel78), the shortcut groups in the middle,
    // Panel81 the right part (the customer key Panel86 over the keypad
    // pages). Splitter2 parts them side by side.
    QSplitter* Splitter2 = nullptr;
    QWidget* Panel76 = nullptr;
    QSplitter* Panel76Splitter = nullptr;
    QWidget* Panel78 = nullptr;
    QWidget* Panel79 = nullptr;
    QWidget* Panel83 = nullptr;
    QSplitter* Splitter9 = nullptr; // Panel92 beside Panel93
    QSplitter* Panel81Splitter = nullptr;
    QSplitter* TabSheet4Splitter = nullptr; // the banknotes over the tendered amount
    QWidget* Panel84 = nullptr; // the digit pad
    QWidget* Panel85 = nullptr; // the banknotes
    QWidget* Panel94 = nullptr; // the quantity keys
    QLineEdit* DBEdit28 = nullptr; // the sale total
    QWidget* Panel80 = nullptr;    // the entry panel
    QLabel* Panel80Caption = nullptr;
    QLineEdit* EditBarkod = nullptr;
    QLineEdit* EditStokNo = nullptr;
    QLineEdit* EditFaturaNo = nullptr;
    QPushButton* Panel86 = nullptr; // the customer button
    QWidget* Panel93 = nullptr;    // the frame around the basket
    QStackedWidget* PageControl7 = nullptr; // the sale page and the discount page
    QWidget* TabSheetSatis = nullptr;
    QWidget* TabSheetindirim = nullptr;
    ListGrid* DBGridHizliSatis = nullptr;
    // The grid's menu: "Sil", "Kolonları Sıfırla", the three colours and the
    // customer window.
    QMenu* PopHizliSatis2 = nullptr;
    // The shortcut area's menu: "Stok Kısayol Ekle", "Müşteri Ekranını
    // Aç", "Görseli Sıfırla".
    QMenu* PopHizliSatis = nullptr;
    QTabWidget* PageControl9 = nullptr;     // "Ürüne İndirim Uygula", "Satış Toplamına İndirim Uygula"
    // The line tab: its total, the percent, the discount and the discounted
    // total, apply and back; the same for the sale tab.
    QLineEdit* Edit7 = nullptr;
    QLineEdit* EditIndirim = nullptr;
    QLineEdit* Edit25 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QPushButton* BitBtn29 = nullptr;
    QPushButton* BitBtn28 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* EditIndirim1 = nullptr;
    QLineEdit* Edit27 = nullptr;
    QLineEdit* Edit26 = nullptr;
    QPushButton* BitBtn31 = nullptr;
    QPushButton* BitBtn30 = nullptr;
    QTimer* TimerHizliSatisUrunBulunamadi = nullptr;
    // The payment keys "F1" to "F5".
    QPushButton* SpeedNakit = nullptr;
    QPushButton* SpeedKKarti = nullptr;
    QPushButton* SpeedNakitKKarti = nullptr;
    QPushButton* SpeedVeresiye = nullptr;
    QPushButton* SpeedBekle = nullptr;
    // Blinks SpeedBekle while a sale is held.
    QTimer* TimerHizliSatisBeklemede = nullptr;
    // The tool column beside the basket.
    QWidget* Panel92 = nullptr;
    QPushButton* SpeedPrior = nullptr;
    QPushButton* SpeedNext = nullptr;
    QPushButton* SpeedStokBul = nullptr;
    QPushButton* SpeedSil = nullptr;
    QPushButton* SpeedArttir = nullptr;
    QPushButton* SpeedAzalt = nullptr;
    QPushButton* SpeedIndirim = nullptr;
    // Held down on SpeedSil for a second, it empties the basket.
    QTimer* TimerHizliSatisSatisIptal = nullptr;
    // The keypad area and the panel that cycles its pages.
    QWidget* Panel81 = nullptr;
    QStackedWidget* PageControl8 = nullptr;
    QPushButton* Panel91 = nullptr;
    QLineEdit* DBEditAlinanPara = nullptr;
    QLineEdit* DBEditParaUstu = nullptr;
    // Speed_5tl to Speed_200tl.
    QPushButton* banknoteKeys[6] = {};
    // Speed_0 to Speed_9, Speed_virgul, Speed_sil.
    QPushButton* digitKeys[10] = {};
    QPushButton* Speed_virgul = nullptr;
    QPushButton* Speed_sil = nullptr;
    QPushButton* Speed_enter = nullptr;
    QPushButton* Speed_Miktar_Fiyat = nullptr;
    // SpeedXeksi, SpeedXarti, SpeedX2 ... SpeedX10, SpeedXsil.
    QPushButton* quantityKeys[8] = {};
    // The shortcut groups, one tab each.
    QTabWidget* PageControl6 = nullptr;

signals:
    // The basket and its total were shown again: after every change of the
    // basket, the hold and its return, and the sale.
    void basketShown();
    // The program is closing (the exit save).
    void exiting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The resize rules of the panels whose keys are placed by hand; every
    // resize after the layout is loaded marks it changed.
    void panelResized(QWidget* panel);
    void layOutPanel(QWidget* panel);
    void layOutSideKeys();
    // Keys of the till placed by their panel's resize rule: a caption, a
    // hint and what a press does.
    struct KeyButton {
        QPushButton** button;
        const char* caption;
        const char* hint;
        void (QuickSaleTab::*click)();
    };
    void makeKeys(QWidget* panel, std::initializer_list<KeyButton> keys);
    QWidget* makeEntryPanel();
    QWidget* makePaymentKeys();
    QWidget* makeBasketArea();
    void makeMenus();
    // The basket grid's colours as chosen; none is the platform's own.
    void applyBasketColours();
    // The banknote captions and the amounts in the company's currency.
    void showCurrency();
    // Shift + wheel over the basket grid: one more or one less.
    bool basketWheel(QWheelEvent* event);
    // Double click on the basket: the current line's stock card.
    void openCurrentStockCard();
    // Shows and sounds what a rule left; `typedBox` is the box that was typed
    // into.
    void show(const TillFeedback& feedback, QLineEdit* typedBox);
    void basketChanged();
    // The shortcut panel built again when the session marks it stale.
    void rebuildWhenStale();
    void moveCurrentLine(int step);
    // The hold-to-cancel: every line goes, on the sale page.
    void cancelSale();
    // A quantity key's outcome shown, on the sale page only.
    void quantityKey(const std::function<TillFeedback(Till&)>& key);
    QWidget* makeToolColumn();
    QWidget* makeKeypadArea();
    QWidget* makeShortcutPage(const ShortcutGroup& group);
    void showTender();
    // The digit, comma and delete keys typed into the tendered-amount box or
    // the basket grid; true when taken.
    bool typedKeypadKey(QKeyEvent* event);
    void showIndicators();
    // Panel86 shows the customer's title, or the offer to choose one.
    void showCustomer(const QString& unvan);
    void printReceipt(const PostedQuickSale& sale);
    // A customer on the account list, or one chosen now; false when none.
    bool ensureCustomer();
    // The split dialog and its checks; false when cancelled or refused.
    bool askSplitParts();
    // The due-date dialog; nothing when cancelled.
    std::optional<QDate> askCreditDueDate();
    QPushButton* paymentButton(const QString& kind) const;
    // True, with "İndirim Bölümünden Çıkılmalıdır.", on the discount page.
    bool refusedOnDiscountPage();
    // The discount page's parts.
    struct DiscountBoxes {
        QLineEdit *total, *percent, *amount, *discounted;
    };
    DiscountBoxes discountBoxes(DiscountScope scope) const;
    QWidget* makeDiscountTab(DiscountScope scope);
    void showDiscountTab(DiscountScope scope);
    void discountTyped(DiscountScope scope);
    void applyDiscount(DiscountScope scope);
    // The key filter of the percent boxes; true when the key is taken.
    bool discountKey(QLineEdit* box, QKeyEvent* event);

    // The basket grid's font sizes under Ctrl + wheel, and its selected
    // row's first colour (a Windows colour value).
    static constexpr int BasketFontMin = 9;
    static constexpr int BasketFontMax = 30;
    static constexpr int DefaultRowColour = 0x0DB9F2;

    Shell& m_shell;
    // The basket grid's section; its `changed` is the one flag of the whole
    // till layout.
    GridLayoutState m_layout{QStringLiteral("HSGrd")};
    std::optional<QColor> m_gridColour; // none: the platform's window colour
    QColor m_rowColour;
    std::optional<QColor> m_textColour; // none: the platform's text colour
    TFormKeyPad* m_keypadWindow = nullptr;
    Till m_till;
    EntryIndicators m_indicators;
    BasketModel* m_model = nullptr;
    bool m_setUp = false;
};

// Installs the till tab on the main window.
QuickSaleTab* InstallQuickSaleTab(Shell& shell);

} // namespace ferlo
