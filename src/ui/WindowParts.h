#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QEvent;
class QGridLayout;
class QKeySequence;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class QWidget;

namespace ferlo {

struct DescriptionTemplate;
class GradientPanel;
class Session;
class Shell;
struct ListReport;

// Pieces that several windows build or handle the same way.

// --- buttons and keys -------------------------------------------------------

// A button that never becomes the dialog's default: Enter in a box belongs
// to the window's own key handling. Enter on the focused button itself
// presses it, as Space does.
QPushButton* PlainButton(const QString& caption, QWidget* parent);

// Escape cancels a window once the key is let go, so that its release does
// not reach the window below. For a window's key events and for the filter
// it installs on every control (a key release does not travel up from a
// box): takes the Escape press and release, and runs `cancel` on a release
// that is no auto-repeat. False for every other event.
bool TakeEscapeOnRelease(QEvent* event, const std::function<void()>& cancel);

// The name boxes shown in capitals: a typed Turkish letter (i, ü, ç, ğ, ö,
// ş, small or capital) goes in as a capital at the end of the text,
// wherever the caret was, and the caret goes to the end; a full box takes
// nothing. True when `typed` was such a letter (the key is taken).
bool AppendTurkishCapital(QLineEdit& box, const QString& typed);

// A name box shows its text in Turkish capitals as it is typed or pasted
// ("ali" shows "ALİ"), the caret kept where it was.
void CapitalsWhileTyping(QLineEdit* box);

// Boxes whose text may not hold an apostrophe or an exclamation mark: a
// typed "'" or "!" goes in as a double quote at the caret (within the box's
// length). True when `typed` was one of them (the key is taken).
bool TypeQuoteAsDoubleQuote(QLineEdit& box, const QString& typed);

// The keys of a list's search box: the apostrophe (Shift+2 on a Turkish
// keyboard) types nothing, and while `capitals` says so the Turkish
// letters go in as capitals (AppendTurkishCapital).
void GuardSearchKeys(QLineEdit* box, std::function<bool()> capitals = {});

// A menu item's key shown beside its caption. The key itself is run by
// whoever owns it (the key dispatcher, or a widget the item is added to).
void ShowShortcutInMenu(QAction* item, const QKeySequence& key);

// --- buttons ------------------------------------------------------------------

// The desktop theme's picture `iconName` on `button`; where the theme has
// none, the readable `caption` instead.
void SetButtonIcon(QAbstractButton* button, const char* iconName, const QString& caption);

// --- boxes ------------------------------------------------------------------

// The box selects its whole text whenever it takes the focus, by Tab or by a
// click, so that typing replaces what it shows ("0" becomes "500", not
// "5000"). For amount, number and date boxes.
void SelectAllOnFocus(QLineEdit& box);

// The window opens with the focus in `first`, the box a person fills first
// (the title of a card, the amount of a voucher), not in whatever control
// comes first in the Tab order (often a date).
// `first` is asked when the window shows (a window of several pages gives
// the box of the page in view).
void FocusOnShow(QWidget& window, std::function<QWidget*()> first);

// --- card windows ---------------------------------------------------------

// A text box of a card that takes at most `maxLength` characters.
QLineEdit* TextBox(int maxLength, QWidget* parent);

// A pick-only list: the box shows the stored text, only the list changes it.
QComboBox* PickOnlyBox(const QStringList& items, QWidget* parent);

// What a card window has around its field panel.
struct CardWindowParts {
    QWidget* notePanel = nullptr; // the note, hidden until "Not" shows it
    QPlainTextEdit* note = nullptr;
    QPushButton* save = nullptr;       // "Kaydet"
    QPushButton* noteButton = nullptr; // "Not"
    QPushButton* exit = nullptr;       // "Çıkış"
};

// Lays out a card window: its field panel `fields`, the note panel in its
// place (the note keeps at most `noteLimit` characters: a longer text is cut
// as it comes in), and under them "Kaydet" and "Not" on the left and
// "Çıkış" on the right, none of them a default button.
CardWindowParts BuildCardWindow(QDialog& window, QWidget* fields, int noteLimit);

// The "Not" button's icon tells whether the card has a note (also kept in
// the button's property "hasNote").
void ShowNoteMark(QPushButton* noteButton, bool hasNote);

// "Not": the fields or the note in view, one instead of the other.
void ToggleNotePanel(QWidget* fields, QWidget* notePanel);

// Over the till a card window takes the till's dark colours: a grey window
// and a dark field panel with yellow captions.
void ApplyTillColours(QWidget& window, QWidget& fields);

// --- voucher windows --------------------------------------------------------

// Tab walks the controls in this order (the order a person fills them in).
void TabChain(std::initializer_list<QWidget*> controls);

// The date of a voucher, picked from a calendar and shown in the short date
// format.
QDateEdit* DatePicker(QWidget* parent);
// The time of a voucher, "HH:mm:ss".
QTimeEdit* TimePicker(QWidget* parent);

// The date and time of a voucher on one row of its `grid`: the captions in
// columns 0 and 2, the pickers in columns 1 and 3.
struct DateTimeRow {
    QDateEdit* date = nullptr;
    QTimeEdit* time = nullptr;
};
DateTimeRow AddDateTimeRow(QGridLayout& grid, int row, QWidget* parent, const QString& dateCaption,
                           const QString& timeCaption);

// The description of a voucher.
struct DescriptionRows {
    QLineEdit* box = nullptr;
    QPushButton* editorButton = nullptr;  // "...": the larger editor
    QCheckBox* saveAsTemplate = nullptr; // "Bu Açıklamayı Şablon Olarak Kaydet"
};

// Adds the description to a voucher's `grid`: on `row` the caption
// "Açıklama :", the box over columns 1 to 3 and the editor button (tip
// "Açıklamayı Gör") in column 4; on the next row the template tick box.
DescriptionRows AddDescriptionRows(QGridLayout& grid, int row, QWidget* parent);

// The keys a voucher's boxes refuse: a description box (of
// AddDescriptionRows) takes no apostrophe and no exclamation mark, a date or
// time picker no typed character (dates are picked). For a voucher window's
// event filter: true when `event` is such a key press on `watched` (to be
// dropped).
bool RefusedVoucherKey(QObject* watched, QEvent* event);

// "Makbuz": a voucher's receipt `report` in the report preview. Without the
// printing right nothing happens (unless `checkPrintRight` is false: a
// receipt of a posting the user may make anyway); the settings record is read again and
// `mayGoOn` (the amount check) may stop it; `button` is disabled while the
// preview is open; an error goes to the report as `errorTag` + its text.
void PreviewVoucherReceipt(Shell& shell, QPushButton* button, QWidget* parent, const std::function<bool()>& mayGoOn,
                           const std::function<ListReport()>& report, const QString& errorTag,
                           bool checkPrintRight = true);

// The list of saved descriptions beside a voucher.
struct TemplateList {
    QTableWidget* grid = nullptr; // "Kayıtlı Şablon Açıklamalar", one row a template
    QAction* sortAll = nullptr;   // "Hepsini Sırala" of its context menu
};

// A read-only one-column list, a whole row selected at a time.
TemplateList MakeTemplateList(QWidget* parent);

// The panel beside a voucher's pages: painted with the gradient, the
// template list over "Açıklamayı Sil" (tip "İhtiyaç fazlası Açıklamayı
// Siliniz.").
struct TemplatePanel {
    GradientPanel* panel = nullptr;
    TemplateList list;
    QPushButton* deleteButton = nullptr;
};
// Builds it and adds it to `layout`.
TemplatePanel AddTemplatePanel(QBoxLayout& layout, QWidget* parent, Shell& shell);

// Fills the list with `rows` (each keeps its template ID in Qt::UserRole) and
// makes the first row current. The list is hidden while it fills.
void ShowTemplates(QTableWidget& grid, const std::vector<DescriptionTemplate>& rows);

// The templates of `table` beginning with `text` (every template for an
// empty text) into the list. A failure empties the list and is reported as
// "1acara_" + the error.
void ShowTemplateSearch(QTableWidget& grid, Session& session, const QString& table, const QString& text);

// How a voucher uses its template list.
struct TemplateListUse {
    QString table;                  // "Temp", "Tempstok", ...
    std::vector<QLineEdit*> boxes;  // the description boxes
    bool enterCopies = false;       // Enter in a box copies the chosen template
    QString deleteTag;              // the error report's tag of a failed delete
    QString deleteFailedText = {};  // the window's own failure text, if any
    // After a delete: the views shown again; by default RefreshViews.
    std::function<void()> afterDelete = {};
};

// The template list at work beside a voucher's description boxes: typing
// in a box lists the templates that begin with its text, "Hepsini Sırala"
// lists them all, a double click on the list (and Enter in a box, when
// asked) puts the chosen template into every box, and "Açıklamayı Sil"
// deletes the chosen template, the views shown again and the whole list
// filled anew (a failure told over `window`). The list is filled at once.
void ConnectTemplateList(Shell& shell, const TemplateList& list, QPushButton* deleteButton, QWidget* window,
                         const TemplateListUse& use);

} // namespace ferlo
