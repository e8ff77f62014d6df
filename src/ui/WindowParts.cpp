/*
 * Provides helpers shared by card and voucher windows: buttons that Enter presses, key filters for
 * search and description boxes, pick-only combo boxes, date and time pickers with one Tab stop,
 * focus helpers, the card window's note panel and button row, till colours, and the description
 * template list. Most helpers install an event filter object parented to the widget it watches, so
 * the filter is deleted together with that widget. The template list is built by MakeTemplateList
 * or AddTemplatePanel, filled by ShowTemplates, and connected to its boxes by ConnectTemplateList,
 * which also runs the first full search.
 */
#include "ui/WindowParts.h"

#include "reports/ListReportPrinter.h"
#include "session/Session.h"
#include "store/CardText.h"
#include "store/DescriptionTemplates.h"
#include "store/Values.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ferlo {

namespace {

// Enter on a focused button presses it, as Space does: a person who tabbed
// to "Kaydet" or "Giriş" presses Enter.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    // Only key presses are examined. Return or Enter on an enabled push button clicks it and eats
    // the key, so the dialog's default-button handling never receives it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || (key != Qt::Key_Return && key != Qt::Key_Enter) || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

QPushButton* PlainButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    // The filter is a child of the button and is deleted with it; autoDefault off keeps the dialog
    // from making this button its default.
    button->installEventFilter(new EnterPressesButton(button));
    return button;
}

// Escape is accepted on both press and release, so nothing else handles it. cancel runs only on a
// release that is not auto-repeat, so holding Escape down cancels once, when the key comes up.
bool TakeEscapeOnRelease(QEvent* event, const std::function<void()>& cancel)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape)
        return false;
    key->accept();
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
        cancel();
    return true;
}

// A single one of the twelve Turkish letters, small or capital, is appended in capitals at the end
// wherever the caret was, and the caret moves to the end. At maxLength the letter is dropped, but
// the key is still taken.
bool AppendTurkishCapital(QLineEdit& box, const QString& typed)
{
    static const QString letters = QStringLiteral("iİüÜçÇğĞöÖşŞ");
    if (typed.size() != 1 || !letters.contains(typed))
        return false;
    if (box.text().size() < box.maxLength())
        box.setText(box.text() + TurkishUpper(typed));
    box.setCursorPosition(int(box.text().size()));
    return true;
}

void CapitalsWhileTyping(QLineEdit* box)
{
    // textEdited fires only for the person's edits, not for setText, so rewriting the text here
    // does not loop. The caret returns to its old place, capped at the new length.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = TurkishUpper(text);
        // A text already in capitals is left alone; setText would also clear the undo history.
        if (upper == text)
            return;
        const int position = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(qMin(position, int(upper.size())));
    });
}

// Both ' and ! become a double quote at the caret and the key is taken; any other key is left to
// the box.
bool TypeQuoteAsDoubleQuote(QLineEdit& box, const QString& typed)
{
    if (typed != QLatin1String("'") && typed != QLatin1String("!"))
        return false;
    box.insert(QStringLiteral("\""));
    return true;
}

namespace {

class SearchKeys : public QObject {
public:
    // The filter is parented to the box, so it is deleted together with it.
    SearchKeys(QLineEdit* box, std::function<bool()> capitals) : QObject(box), m_box(box), m_capitals(std::move(capitals))
    {
        box->installEventFilter(this);
    }

protected:
    // The apostrophe key is always swallowed. While capitals() returns true, the Turkish letters
    // go through AppendTurkishCapital; a null capitals function means never capitals, and every
    // other key reaches the box.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed == QLatin1String("'"))
            return true;
        return m_capitals && m_capitals() && AppendTurkishCapital(*m_box, typed);
    }

private:
    QLineEdit* m_box;
    std::function<bool()> m_capitals;
};

} // namespace

void GuardSearchKeys(QLineEdit* box, std::function<bool()> capitals)
{
    // The box owns the filter as its parent, so the pointer need not be kept.
    new SearchKeys(box, std::move(capitals));
}

void ShowShortcutInMenu(QAction* item, const QKeySequence& key)
{
    item->setShortcut(key);
    // WidgetShortcut fires the key only while the widget the action is added to has focus, yet the
    // key is still printed beside the menu item.
    item->setShortcutContext(Qt::WidgetShortcut);
    item->setShortcutVisibleInContextMenu(true);
}

void SetButtonIcon(QAbstractButton* button, const char* iconName, const QString& caption)
{
    // A theme icon replaces the caption; when the theme has no such icon, the caption text shows
    // instead.
    const QIcon icon = QIcon::fromTheme(QLatin1String(iconName));
    if (icon.isNull()) {
        button->setText(caption);
        return;
    }
    button->setIcon(icon);
    button->setText(QString());
}

namespace {

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the click that brought the focus has placed the caret.
            auto* box = static_cast<QLineEdit*>(watched);
            // The zero-delay timer runs after the mouse press has placed the caret, which would
            // otherwise undo a selection made during FocusIn. Focus is checked again because it
            // may have moved by then.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    box->selectAll();
            });
        }
        // The event is never eaten, so the box still handles its own focus.
        return false;
    }
};

} // namespace

void SelectAllOnFocus(QLineEdit& box)
{
    box.installEventFilter(new SelectAllFilter(&box));
}

// On each Show event of the window, the widget that `first` returns at that moment gets the focus
// on the next turn of the event loop.
void FocusOnShow(QWidget& window, std::function<QWidget*()> first)
{
    class Filter : public QObject {
    public:
        Filter(QObject* parent, std::function<QWidget*()> first) : QObject(parent), m_first(std::move(first)) {}

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Show)
                return false;
            // After the window has given the focus to its first control.
            QPointer<QWidget> box = m_first();
            if (box)
                QTimer::singleShot(0, box, [box] {
                    if (box && box->isVisible() && box->isEnabled())
                        box->setFocus(Qt::OtherFocusReason);
                });
            return false;
        }

    private:
        std::function<QWidget*()> m_first;
    };
    window.installEventFilter(new Filter(&window, std::move(first)));
}

QLineEdit* TextBox(int maxLength, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxLength);
    return box;
}

namespace {

// A pick-only list changes only when the person picks from its list: the
// arrow keys and the wheel passing over it leave it as it is (an account
// must not turn "Pasif" because Tab and an arrow went through its box).
// Space, F4 and Alt+Down open the list.
class PickOnlyComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Alt+Up and Alt+Down go on to the base class, which opens the list. Plain Up, Down,
        // PageUp, PageDown, Home and End are ignored, so they pass to the parent instead of
        // changing the item; Space opens the list.
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (event->modifiers() & Qt::AltModifier)
                break;
            [[fallthrough]];
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            event->ignore();
            return;
        case Qt::Key_Space:
            showPopup();
            return;
        default:
            break;
        }
        QComboBox::keyPressEvent(event);
    }
    // Ignoring the wheel passes it to the parent, so scrolling over the box scrolls the window
    // instead of changing the choice.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

QComboBox* PickOnlyBox(const QStringList& items, QWidget* parent)
{
    auto* box = new PickOnlyComboBox(parent);
    // Editable with a read-only line edit: the text cannot be typed over, and NoInsert keeps the
    // list to the given items.
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

// The window's new layout stacks the caller's fields, the hidden note panel, and a button row of
// Kaydet and Not, a stretch, then Çıkış. The QVBoxLayout is set on the window, so the window must
// not already have a layout.
CardWindowParts BuildCardWindow(QDialog& window, QWidget* fields, int noteLimit)
{
    CardWindowParts parts;
    parts.notePanel = new QWidget(&window);
    auto* noteLayout = new QVBoxLayout(parts.notePanel);
    noteLayout->setContentsMargins(10, 0, 0, 0);
    QPlainTextEdit* note = parts.note = new QPlainTextEdit(parts.notePanel);
    noteLayout->addWidget(note);
    // The note is cut to noteLimit characters whenever it grows past it; a paste of 120 characters
    // into a limit of 100 keeps the first 100. The blocker stops setPlainText from re-entering
    // this handler, and the caret moves to the end.
    QObject::connect(note, &QPlainTextEdit::textChanged, note, [note, noteLimit] {
        const QString text = note->toPlainText();
        if (text.size() > noteLimit) {
            QSignalBlocker block(note);
            note->setPlainText(text.left(noteLimit));
            note->moveCursor(QTextCursor::End);
        }
    });
    // The panel starts hidden; ToggleNotePanel swaps it with the fields.
    parts.notePanel->hide();

    parts.save = PlainButton(QStringLiteral("Kaydet"), &window);
    parts.noteButton = PlainButton(QStringLiteral("Not"), &window);
    parts.exit = PlainButton(QStringLiteral("Çıkış"), &window);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(parts.save);
    buttons->addWidget(parts.noteButton);
    buttons->addStretch();
    buttons->addWidget(parts.exit);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(fields);
    layout->addWidget(parts.notePanel);
    layout->addLayout(buttons);
    return parts;
}

void ShowNoteMark(QPushButton* noteButton, bool hasNote)
{
    noteButton->setIcon(
        noteButton->style()->standardIcon(hasNote ? QStyle::SP_FileDialogContentsView : QStyle::SP_FileIcon));
    // The flag is also stored as the dynamic property hasNote, next to the icon chosen from it.
    noteButton->setProperty("hasNote", hasNote);
}

void ToggleNotePanel(QWidget* fields, QWidget* notePanel)
{
    // After each call exactly one of the two is visible: whichever of the fields was hidden
    // becomes shown, and the note panel takes the opposite state.
    const bool showFields = fields->isHidden();
    fields->setVisible(showFields);
    notePanel->setVisible(!showFields);
}

// Uses the same three Windows colour values as the picker's till colours; autoFillBackground makes
// both widgets paint their Window colour.
void ApplyTillColours(QWidget& window, QWidget& fields)
{
    QPalette windowPalette = window.palette();
    windowPalette.setColor(QPalette::Window, fromWindowsColor(0x808080));
    window.setPalette(windowPalette);
    window.setAutoFillBackground(true);
    QPalette panel = fields.palette();
    panel.setColor(QPalette::Window, fromWindowsColor(0x444444));
    panel.setColor(QPalette::WindowText, fromWindowsColor(0x0DB9F2));
    fields.setPalette(panel);
    fields.setAutoFillBackground(true);
}

namespace {

// Date and time pickers are one stop of Tab each: Tab leaves the box rather
// than walking its day, month and year (typed digits still move on by
// themselves).
template <class Edit>
class OneStopEdit : public Edit {
public:
    using Edit::Edit;

protected:
    // QDateTimeEdit uses focusNextPrevChild to step between its sections; calling QWidget's
    // version skips that and moves the focus on to the next widget.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

// Sets the Tab order pair by pair in the given order; an empty or one-element list changes
// nothing.
void TabChain(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QDateEdit* DatePicker(QWidget* parent)
{
    auto* picker = new OneStopEdit<QDateEdit>(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLatin1String(values::ShortDateFormat));
    return picker;
}

QTimeEdit* TimePicker(QWidget* parent)
{
    auto* picker = new OneStopEdit<QTimeEdit>(parent);
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

DateTimeRow AddDateTimeRow(QGridLayout& grid, int row, QWidget* parent, const QString& dateCaption,
                           const QString& timeCaption)
{
    // The row takes four grid columns: the date caption in 0, the date in 1, the time caption in 2
    // and the time in 3.
    DateTimeRow r{DatePicker(parent), TimePicker(parent)};
    grid.addWidget(new QLabel(dateCaption, parent), row, 0);
    grid.addWidget(r.date, row, 1);
    grid.addWidget(new QLabel(timeCaption, parent), row, 2);
    grid.addWidget(r.time, row, 3);
    return r;
}

namespace {
// A dynamic property marks description boxes, so RefusedVoucherKey recognises them from the
// watched object alone.
const char* const DescriptionBoxProperty = "voucherDescription";
} // namespace

// Takes two grid rows: on `row` the caption, the box across columns 1 to 3 and the "..." button in
// column 4; on row + 1 the template check box under the box.
DescriptionRows AddDescriptionRows(QGridLayout& grid, int row, QWidget* parent)
{
    DescriptionRows rows;
    rows.box = new QLineEdit(parent);
    rows.box->setProperty(DescriptionBoxProperty, true);
    rows.editorButton = PlainButton(QStringLiteral("..."), parent);
    rows.editorButton->setToolTip(QStringLiteral("Açıklamayı Gör"));
    grid.addWidget(new QLabel(QStringLiteral("Açıklama :"), parent), row, 0);
    grid.addWidget(rows.box, row, 1, 1, 3);
    grid.addWidget(rows.editorButton, row, 4);
    rows.saveAsTemplate = new QCheckBox(QStringLiteral("Bu Açıklamayı Şablon Olarak Kaydet"), parent);
    grid.addWidget(rows.saveAsTemplate, row + 1, 1, 1, 3);
    return rows;
}

// For a window's event filter; true means the key press should be dropped. In a description box '
// and ! are refused. In a date or time editor every printable character is refused, while keys
// with empty or non-printing text, such as arrows, Tab and Backspace, go through.
bool RefusedVoucherKey(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (watched->property(DescriptionBoxProperty).toBool())
        return typed == QLatin1String("'") || typed == QLatin1String("!");
    // qobject_cast also matches QDateEdit and QTimeEdit, including the pickers made above.
    if (qobject_cast<QDateTimeEdit*>(watched))
        return !typed.isEmpty() && typed.at(0).isPrint();
    return false;
}

void PreviewVoucherReceipt(Shell& shell, QPushButton* button, QWidget* parent, const std::function<bool()>& mayGoOn,
                           const std::function<ListReport()>& report, const QString& errorTag,
                           bool checkPrintRight)
{
    // The order is fixed: the print right (when asked for), then a fresh load of the settings
    // record, then the caller's mayGoOn; only after that is the button disabled for the modal
    // preview.
    if (checkPrintRight && !MayPrint(shell.session().currentUser()))
        return;
    shell.session().LoadSettingsRecord();
    if (!mayGoOn())
        return;
    button->setEnabled(false);
    try {
        // The report is built inside the try, so an error while building it is reported like an
        // error while showing it.
        previewListReport(report(), parent, [](QDialog& d) { return ExecModal(d); });
    } catch (const std::exception& e) {
        shell.ReportError(errorTag, e);
    }
    // The button is enabled again after success and after failure alike.
    button->setEnabled(true);
}

TemplateList MakeTemplateList(QWidget* parent)
{
    TemplateList list;
    QTableWidget* grid = list.grid = new QTableWidget(0, 1, parent);
    grid->setHorizontalHeaderLabels({QStringLiteral("Kayıtlı Şablon Açıklamalar")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A right click shows the actions added to the grid, here Hepsini Sırala.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    list.sortAll = new QAction(QStringLiteral("Hepsini Sırala"), grid);
    grid->addAction(list.sortAll);
    return list;
}

TemplatePanel AddTemplatePanel(QBoxLayout& layout, QWidget* parent, Shell& shell)
{
    TemplatePanel t;
    t.panel = new GradientPanel(parent);
    // The error handler keeps a reference to shell, so the shell must outlive the panel.
    t.panel->setSettings(&shell.session().ini(), [&shell](const QString& text) { shell.ReportError(text); });
    t.panel->setFixedWidth(290);
    layout.addWidget(t.panel);
    auto* column = new QVBoxLayout(t.panel);
    t.list = MakeTemplateList(t.panel);
    column->addWidget(t.list.grid);
    t.deleteButton = PlainButton(QStringLiteral("Açıklamayı Sil"), t.panel);
    t.deleteButton->setToolTip(QStringLiteral("İhtiyaç fazlası Açıklamayı Siliniz."));
    column->addWidget(t.deleteButton);
    return t;
}

void ShowTemplates(QTableWidget& grid, const std::vector<DescriptionTemplate>& rows)
{
    // The grid stays hidden during the refill. Setting the count to 0 first drops the old items;
    // each row then carries its template's ID in UserRole for deletion, and the first row becomes
    // current when there is any.
    grid.hide();
    grid.setRowCount(0);
    grid.setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* item = new QTableWidgetItem(rows[size_t(i)].aciklama);
        item->setData(Qt::UserRole, rows[size_t(i)].id);
        grid.setItem(i, 0, item);
    }
    if (!rows.empty())
        grid.setCurrentCell(0, 0);
    grid.show();
}

void ShowTemplateSearch(QTableWidget& grid, Session& session, const QString& table, const QString& text)
{
    try {
        // A failed search empties the list and is reported under 1acara_ rather than thrown, since
        // the callers are signal handlers.
        ShowTemplates(grid, SearchDescriptionTemplates(*session.db(), table, text));
    } catch (const std::exception& e) {
        ShowTemplates(grid, {});
        session.ReportError(QStringLiteral("1acara_"), e);
    }
}

void ConnectTemplateList(Shell& shell, const TemplateList& list, QPushButton* deleteButton, QWidget* window,
                         const TemplateListUse& use)
{
    QTableWidget* grid = list.grid;
    Session& session = shell.session();
    const QString table = use.table;
    // The session is captured by reference, so it must outlive the grid's connections; the table
    // name is copied.
    auto search = [grid, &session, table](const QString& text) { ShowTemplateSearch(*grid, session, table, text); };
    // Copies the current template's text into every box of use.boxes, and does nothing when no row
    // is current.
    auto copy = [grid, boxes = use.boxes] {
        const QTableWidgetItem* item = grid->currentItem();
        if (!item)
            return;
        for (QLineEdit* box : boxes)
            box->setText(item->text());
    };
    for (QLineEdit* box : use.boxes) {
        // Each text change searches with the trimmed text; a copy from the list also changes the
        // boxes, so it searches for the copied text. The grid is the connection's context, so the
        // connection ends when the grid is deleted.
        QObject::connect(box, &QLineEdit::textChanged, grid,
                         [search](const QString& text) { search(text.trimmed()); });
        if (use.enterCopies)
            QObject::connect(box, &QLineEdit::returnPressed, grid, copy);
    }
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, grid, copy);
    // Hepsini Sırala searches with an empty text, as the first fill below does.
    QObject::connect(list.sortAll, &QAction::triggered, grid, [search] { search(QString()); });
    QObject::connect(deleteButton, &QPushButton::clicked, grid, [&shell, grid, deleteButton, window, use] {
        const QTableWidgetItem* item = grid->currentItem();
        if (!item)
            return;
        // The button stays disabled during the delete. Then comes the caller's afterDelete, or a
        // refresh of every view when there is none, and the full template list is reloaded, not
        // the last search.
        deleteButton->setEnabled(false);
        try {
            // The ID comes from the item's UserRole, which ShowTemplates set.
            DeleteDescriptionTemplate(*shell.session().db(), use.table, item->data(Qt::UserRole).toLongLong());
            if (use.afterDelete)
                use.afterDelete();
            else
                shell.RefreshViews();
            ShowTemplates(*grid, AllDescriptionTemplates(*shell.session().db(), use.table));
        } catch (const std::exception& e) {
            // A failure shows one message over `window` through ReportFailure, using the caller's
            // text when one is given.
            shell.ReportFailure(use.deleteTag, e, window, use.deleteFailedText);
        }
        deleteButton->setEnabled(true);
    });
    // The list is filled once, when the connections are made.
    search(QString());
}

} // namespace ferlo
