#pragma once

#include "session/Users.h"
#include "ui/Layouts.h"
#include "ui/ListModel.h"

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
class SearchRunner;
class Shell;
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
    // The bar's "Yeniden Yükle" button (never a default button).
    QPushButton* makeReloadButton();
    // Whether a search text is refused (the box is then emptied and the list
    // stays as it was): one with an apostrophe ("Uyumsuz.") or one longer
    // than 180 characters.
    bool refusesSearchText(const QString& text);
    // The keys of the search box: the apostrophe never gets in by the
    // keyboard, and while `capitals` (a name is searched) the Turkish letters
    // i, ü, ç, ğ, ö, ş go in as capitals at the end of the text. True when
    // the key was taken.
    static bool takeSearchKey(QLineEdit& box, const QString& typed, bool capitals);
    // The text searched: trimmed, and in capitals the Turkish way while
    // `capitals` (names are kept in capitals; the on-screen keyboard writes
    // small letters into the box).
    static QString searchedText(const QLineEdit& box, bool capitals);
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
    // keeps the session's last choice of its kind and returns true, and the
    // window closes with the row's ID as its choice. A failure is reported
    // with `chooseErrorTag`.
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
// hands the chosen row's ID back to its opener.
class TFormCariStokGoster : public QDialog {
    Q_OBJECT
public:
    TFormCariStokGoster(Shell& shell, PickerMode mode, QWidget* parent = nullptr);
    ~TFormCariStokGoster() override;

    Shell& shell() const { return m_shell; }
    // The ID of the chosen row; nothing until a choice closes the window.
    std::optional<qint64> chosenId() const { return m_chosenId; }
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
    // The search bar's list: `statement` gives it for the bar as it is.
    // Typed into the search box (`typed`), it is searched after a short
    // delay and read off the window's thread; a change of another box of
    // the bar shows it at once. A failure is reported with `errorTag`.
    void search(std::function<BoundSql()> statement, const QString& errorTag, bool typed);
    // The search of the typed text; tests wait for it.
    SearchRunner* searchRunner() const { return m_search; }
    // Makes the row of `id` current; false when the list does not hold it.
    bool locateId(qint64 id);
    // After a card window: when it saved card `saved`, the whole list again
    // (the search bar's reset, or the mode's list when it has no bar)
    // standing on that card.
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
    void BitBtn4Click();      // the on-screen keyboard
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
    QPushButton* BitBtn4 = nullptr;   // "F3": the on-screen keyboard (with a search bar)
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
    void selectFirstRow();

    Shell& m_shell;
    PickerMode m_mode;
    std::optional<qint64> m_chosenId;
    TFormCariStokGoster* m_previous = nullptr;
    ListModel* m_model = nullptr;
    SearchRunner* m_search = nullptr;
    PickerSearchBar* m_searchBar = nullptr;
    QWidget* m_searchArea = nullptr; // the search bar and "F3"
    QGridLayout* m_topLayout = nullptr;
    GridLayoutState m_layout;
    bool m_layoutLoaded = false;
    bool m_searchBarBelow = false;
    QColor m_gridBase;
};

// The open picker window; null while none is open. Windows opened from
// inside the picker test it.
inline TFormCariStokGoster* FormCariStokGoster = nullptr;

// Opens the picker in `mode` modally and returns the ID of the chosen row,
// nothing when the window closed without a choice. A list that cannot be
// opened raises before the window shows.
std::optional<qint64> OpenPicker(Shell& shell, PickerMode mode);

} // namespace ferlo
