#pragma once

#include "app/ListModel.h"
#include "app/Users.h"
#include "app/windows/Layouts.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QValidator;

namespace ferlo {

class GradientPanel;
class TForm1;
class TFormCariStokGoster;

// The search bar of a picker mode, shown in the window's top panel. It runs
// its statements into the window's list (TFormCariStokGoster::showList).
class PickerSearchBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The search box: it has the focus when the window shows.
    virtual QLineEdit* textBox() const = 0;
    // The bar's reload button: every box back to its default, the whole list.
    virtual void reset() = 0;

protected:
    // The bar's search box ("ARA"), at most 180 characters.
    QLineEdit* makeSearchBox();
    // Whether a search text is refused (the box is then emptied and the list
    // stays as it was): one with an apostrophe (the main window says so) or
    // one longer than 180 characters.
    static bool refusesSearchText(TForm1& main, const QString& text);
    // The keys of the search box: the apostrophe never gets in by the
    // keyboard, and while `capitals` (a name is searched) the Turkish letters
    // i, ü, ç, ğ, ö, ş go in as capitals at the end of the text. True when
    // the key was taken.
    static bool takeSearchKey(QLineEdit& box, const QString& typed, bool capitals);
};

// What one kind of card needs of the picker: its list, its search, what a
// choice writes and how its cards are added, changed and deleted. The
// openers (accounts, stock cards, cash boxes, bank accounts) each make one.
struct PickerMode {
    QString caption;
    // settings.ini sections of the window's and the grid's layout.
    QString windowSection;
    QString gridSection;

    // The list: its columns, the statement of the whole list (run when the
    // window opens), colours of its cells and of alternate rows.
    std::vector<ListColumn> columns;
    std::function<BoundSql()> base;
    ListModel::Style style;
    QColor alternateRowColor;

    // The search bar, made for the window; none: no search bar. A window
    // narrower than `searchBarWrapWidth` shows the bar under the buttons.
    std::function<PickerSearchBar*(TFormCariStokGoster&)> searchBar;
    int searchBarWrapWidth = 0;

    // The choice of `row` (the list is not empty): may ask or refuse and
    // then returns false (nothing chosen, the window stays); otherwise it
    // writes the selection values of its kind and returns true, and the
    // window sets PickerChoiceMade and closes. A failure is reported with
    // `chooseErrorTag`.
    std::function<bool(TFormCariStokGoster&, int row)> choose;
    QString chooseErrorTag;

    // The card window for a new card, allowed by the user's right of the
    // kind (`addRight`, not "0"); and for the card of the current row (the
    // window asks the change rights). After either, the active list of the
    // main window is put back on its row.
    QString TCurrentUser::*addRight = nullptr;
    std::function<void(TFormCariStokGoster&)> addCard;
    std::function<void(TFormCariStokGoster&, qint64 id)> changeCard;
    // Deleting the current row's card; none: the delete button is hidden.
    std::function<void(TFormCariStokGoster&, qint64 id)> deleteCard;
};

// TFormCariStokGoster: the picker window. It shows one kind's list in a
// grid of its own, searches it, adds or changes a card without leaving, and
// hands the chosen row back in the main window's selection values.
class TFormCariStokGoster : public QDialog {
    Q_OBJECT
public:
    // Creating the window clears PickerChoiceMade.
    TFormCariStokGoster(TForm1& main, PickerMode mode, QWidget* parent = nullptr);
    ~TFormCariStokGoster() override;

    TForm1& main() const { return m_main; }
    const PickerMode& mode() const { return m_mode; }
    ListModel* model() const { return m_model; }
    ListGrid* grid() const { return DBGrid; }
    PickerSearchBar* searchBar() const { return m_searchBar; }
    GridLayoutState& layoutState() { return m_layout; }

    // Runs the mode's whole list. Errors raise.
    void openList();
    // Runs `query` into the list, the grid hidden meanwhile, and makes the
    // first row current. Errors raise.
    void showList(BoundSql query);
    // Makes the row of `id` current; false when the list does not hold it.
    bool locateId(qint64 id);
    // After a card window: when it saved card `saved`, the whole list again
    // (the search bar's reset) standing on that card.
    void showSavedCard(std::optional<qint64> saved);
    int currentRow() const;
    qint64 currentId() const;
    // The grid's background; an invalid colour gives the window's own.
    void setGridColor(const QColor& color);

    // Before showing: the saved layout (its changed flag cleared) and, over
    // the till, the till's dark colours.
    void prepareShow();

    void BitBtn3Click();      // choose the current row
    void BitBtn18Click();     // a new card
    void BitBtn1Click();      // change the current row's card
    void BitBtn2Click();      // delete the current row's card
    void SpeedButton1Click(); // close without choosing

    // Every close (a choice, "Kapat", Escape, the close box): writes the
    // layout when it changed.
    void done(int result) override;

    // --- controls -------------------------------------------------------
    GradientPanel* Panel23 = nullptr; // top panel: buttons and search bar
    GradientPanel* Panel1 = nullptr;  // grid panel
    QPushButton* BitBtn18 = nullptr;  // "Ekle"
    QPushButton* BitBtn1 = nullptr;   // "Değiştir"
    QPushButton* BitBtn3 = nullptr;   // "F1"
    QPushButton* BitBtn2 = nullptr;   // "Sil"
    QPushButton* SpeedButton1 = nullptr; // "Kapat"
    ListGrid* DBGrid = nullptr;       // the grid of the mode
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuSec = nullptr;       // "Seç" F1
    QAction* MenuEkle = nullptr;      // "Ekle" Ctrl+E
    QAction* MenuDegistir = nullptr;  // "Değiştir" Ctrl+D
    QAction* MenuKapat = nullptr;     // "Kapat" Escape
    QAction* MenuKolonlar = nullptr;  // "Kolonları Sıfırla" Ctrl+K

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeTopPanel();
    // Runs a card window; the main window's active list keeps its row.
    void runCardWindow(const std::function<void()>& open);
    void reportError(const QString& tag, const std::exception& e);

    TForm1& m_main;
    PickerMode m_mode;
    TFormCariStokGoster* m_previous = nullptr;
    ListModel* m_model = nullptr;
    PickerSearchBar* m_searchBar = nullptr;
    QGridLayout* m_topLayout = nullptr;
    GridLayoutState m_layout;
    bool m_layoutLoaded = false;
    bool m_searchBarBelow = false;
    QColor m_gridBase;
};

// The open picker window; null while none is open. Windows opened from
// inside the picker test it.
inline TFormCariStokGoster* FormCariStokGoster = nullptr;

// Opens the picker in `mode` modally; the caller reads the selection values
// afterwards. A list that cannot be opened raises before the window shows.
void OpenPicker(TForm1& main, PickerMode mode);

// The search bar of the account mode: field, position, status and balance
// boxes, the text box and "Yeniden Yükle".
class AccountPickerSearch : public PickerSearchBar {
    Q_OBJECT
public:
    explicit AccountPickerSearch(TFormCariStokGoster& window);

    QLineEdit* textBox() const override { return Edit2; }
    void reset() override { Button3Click(); }

    // The search of the boxes' state, run on every change of a box.
    void Edit2Change();
    // The field box: adjusts the other boxes, then searches.
    void ComboBox2Change();
    void Button3Click();

    QComboBox* ComboBox2 = nullptr; // field
    QComboBox* ComboBox3 = nullptr; // position
    QComboBox* ComboBox4 = nullptr; // status
    QComboBox* ComboBox5 = nullptr; // balance
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button3 = nullptr; // "Yeniden Yükle"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Empties the text box without a search.
    void clearQuietly();

    TFormCariStokGoster& m_window;
    QValidator* m_digits = nullptr; // the text box of number searches
    bool m_adjusting = false;
};

// The account mode: caption "CARİ SEÇİM ", the accounts with their search
// bar, the passive question, the account card for new and changed cards.
PickerMode AccountPickerMode();

// Lets the user choose an account: SelectedCariID and SelectedCariUnvan
// are written on a choice, PickerChoiceMade tells whether one was made.
void PickAccount(TForm1& main);

} // namespace ferlo
