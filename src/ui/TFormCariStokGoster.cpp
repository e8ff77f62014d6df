/*
 * Builds and runs the picker window. The constructor lays out a top panel of buttons and the
 * mode's search bar over a grid bound to a ListModel, and ties the buttons, menu keys and double
 * click to the click handlers. OpenPicker fills the list, loads the saved layout and runs the
 * window modally; a choice stores the row's ID before accept. While open, the window is
 * FormCariStokGoster, and its destructor puts back the picker that was there before, so nested
 * pickers stack. Typed searches go through the SearchRunner, and closing writes the layout only
 * when its changed flag is set.
 */
#include "ui/TFormCariStokGoster.h"

#include "session/Session.h"
#include "store/CardText.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/OnScreenKeyboard.h"
#include "ui/SearchRunner.h"
#include "ui/Shell.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace ferlo {

namespace {

// The till's dark colours (Windows colour values).
constexpr int TillWindowColor = 0x808080;
constexpr int TillPanelColor = 0x444444;
constexpr int TillSearchTextColor = 0x0DB9F2;

// The top panel's heights: the search bar beside the buttons or under them.
constexpr int TopPanelHeight = 60;
// In the wrapped arrangement the panel holds two grid rows: the buttons on row 0 and the search
// area across row 1.
constexpr int TopPanelHeightWrapped = 91;

// Makes a top-panel button whose hint, the caption plus its key, shows as a tooltip.
QPushButton* makeButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    // Enter belongs to the search box (it chooses), never to a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// --- the search bar -----------------------------------------------------------

QLineEdit* PickerSearchBar::makeSearchBox()
{
    auto* box = new QLineEdit(this);
    // Typing stops at MaxSearchText characters; the placeholder and the tooltip both read ARA.
    box->setMaxLength(MaxSearchText);
    box->setPlaceholderText(QStringLiteral("ARA"));
    box->setToolTip(QStringLiteral("ARA"));
    return box;
}

QPushButton* PickerSearchBar::makeReloadButton()
{
    return makeButton(QStringLiteral("Yeniden Yükle"), QStringLiteral("Yeniden Yükle"), this);
}

bool PickerSearchBar::refusesSearchText(const QString& text)
{
    // SearchTextRefused judges the text, with the bar's window as the parent of whatever it shows;
    // an accepted text goes on to be searched.
    if (!SearchTextRefused(text, window()))
        return false;
    // The list stays as it was: a search of the text before is dropped.
    if (auto* picker = qobject_cast<TFormCariStokGoster*>(window()))
        picker->searchRunner()->cancel();
    return true;
}

QString PickerSearchBar::searchedText(const QLineEdit& box, bool capitals)
{
    // Trimming comes first, so a text of spaces searches as empty; for example, ' ali ' with
    // capitals passes 'ali' to TurkishUpper.
    const QString text = box.text().trimmed();
    return capitals ? TurkishUpper(text) : text;
}

// Returning true swallows the key. The apostrophe is always dropped; with capitals, a single small
// Turkish letter maps by its position to the parallel capital, so 'ş' at index 5 gives 'Ş'.
bool PickerSearchBar::takeSearchKey(QLineEdit& box, const QString& typed, bool capitals)
{
    if (typed == QLatin1String("'"))
        return true;
    // A key whose text is longer than one character, or any key while capitals is off, reaches the
    // box as typed.
    if (!capitals || typed.size() != 1)
        return false;
    static const QString small = QStringLiteral("iüçğöş");
    static const QString capital = QStringLiteral("İÜÇĞÖŞ");
    const qsizetype at = small.indexOf(typed.at(0));
    if (at < 0)
        return false;
    // end(false) moves the caret to the end without selecting, so the capital is appended rather
    // than inserted at the caret or over a selection.
    box.end(false);
    box.insert(QString(capital.at(at)));
    return true;
}

// --- the window -------------------------------------------------------------

TFormCariStokGoster::TFormCariStokGoster(Shell& shell, PickerMode mode, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_mode(std::move(mode)), m_previous(FormCariStokGoster),
      m_layout(m_mode.gridSection)
{
    // The window takes the global picker slot. m_previous holds the picker that was there before,
    // and the destructor puts it back, so a picker opened from inside another one nests.
    FormCariStokGoster = this;
    setWindowTitle(m_mode.caption);
    setMinimumSize(1000, 400);
    // Settings errors of the two panels go to the session's report through the shell.
    auto report = [this](const QString& text) { m_shell.ReportError(text); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The list first: the search bar works on it.
    m_model = new ListModel(m_mode.columns, [this] { return m_shell.session().settings().ParaBirimi; }, this);
    if (m_mode.style)
        m_model->setStyle(m_mode.style);
    // The runner's callback makes the first row current, as showList does after a direct run.
    m_search = new SearchRunner(m_shell.session(), *m_model, [this](const BoundSql&) { selectFirstRow(); }, this);

    Panel23 = new GradientPanel(this);
    Panel23->setSettings(&m_shell.session().ini(), report);
    // arrangeTopPanel later switches between this height and the wrapped one.
    Panel23->setFixedHeight(TopPanelHeight);
    m_topLayout = new QGridLayout(Panel23);
    m_topLayout->setContentsMargins(6, 4, 6, 4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    BitBtn18 = makeButton(QStringLiteral("Ekle"), QStringLiteral("Ekle   Ctrl + E"), Panel23);
    BitBtn1 = makeButton(QStringLiteral("Değiştir"), QStringLiteral("Değiştir   Ctrl + D"), Panel23);
    BitBtn3 = makeButton(QStringLiteral("F1"), QStringLiteral("Seç   F1"), Panel23);
    BitBtn2 = makeButton(QStringLiteral("Sil"), QStringLiteral("Sil"), Panel23);
    SpeedButton1 = makeButton(QStringLiteral("Kapat"), QStringLiteral("Kapat   Esc"), Panel23);
    buttons->addWidget(BitBtn18);
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(10); // the choose button stands 10 pixels apart
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(SpeedButton1);
    // Modes without deleteCard hide the button, and BitBtn2Click also returns early for them.
    BitBtn2->setVisible(bool(m_mode.deleteCard));
    m_topLayout->addLayout(buttons, 0, 0);
    // Column 1 takes the spare width, so the search area beside the buttons grows with the window.
    m_topLayout->setColumnStretch(1, 1);
    if (m_mode.searchBar) {
        // The search bar and beside it the keyboard button "F3".
        m_searchArea = new QWidget(Panel23);
        auto* area = new QHBoxLayout(m_searchArea);
        area->setContentsMargins(0, 0, 0, 0);
        // The mode builds the bar with this window, so the bar can run its statements into this
        // window's list.
        m_searchBar = m_mode.searchBar(*this);
        BitBtn4 = makeButton(QStringLiteral("F3"), QStringLiteral("Klavye   F3"), m_searchArea);
        area->addWidget(m_searchBar, 1);
        area->addWidget(BitBtn4);
        m_topLayout->addWidget(m_searchArea, 0, 1);
        // With this filter on the search box, eventFilter sees the box's shortcut overrides.
        m_searchBar->textBox()->installEventFilter(this);
        connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
        // F3 is also a window-wide shortcut, so the keyboard opens without clicking BitBtn4.
        auto* keyboardKey = new QAction(this);
        keyboardKey->setShortcut(QKeySequence(Qt::Key_F3));
        connect(keyboardKey, &QAction::triggered, this, [this] { BitBtn4Click(); });
        addAction(keyboardKey);
        // The keyboard types into the search box of the picker on top.
        AddKeyboardTarget(this, [this]() -> QLineEdit* {
            // A picker lying under a nested one returns null here, as does a hidden bar, so the
            // keys reach one box at a time.
            return FormCariStokGoster == this && m_searchBar->isVisible() ? m_searchBar->textBox() : nullptr;
        });
    }
    layout->addWidget(Panel23);

    Panel1 = new GradientPanel(this);
    Panel1->setSettings(&m_shell.session().ini(), report);
    auto* gridLayout = new QVBoxLayout(Panel1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid = new ListGrid(Panel1);
    DBGrid->setModel(m_model);
    // The grid is given m_layout, the same state that done() writes when its changed flag is set.
    DBGrid->setLayoutState(&m_layout);
    DBGrid->setFontSizeRange(9, 25);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->hide();
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Alternate row colours are turned on only when the mode gives a valid colour; the default
    // invalid QColor leaves the rows plain.
    if (m_mode.alternateRowColor.isValid()) {
        DBGrid->setAlternatingRowColors(true);
        QPalette p = DBGrid->palette();
        p.setColor(QPalette::AlternateBase, m_mode.alternateRowColor);
        DBGrid->setPalette(p);
    }
    // The Base colour is read after the alternate palette is set; setGridColor falls back to it
    // for an invalid colour.
    m_gridBase = DBGrid->palette().color(QPalette::Base);
    gridLayout->addWidget(DBGrid);
    layout->addWidget(Panel1, 1);

    // A search resets the model; the column widths stay as they were.
    auto widths = std::make_shared<std::vector<int>>();
    // Both handlers share the vector: this one fills it just before a reset, and the next applies
    // it just after.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this, widths] {
        widths->clear();
        for (int c = 0; c < m_model->columnCount(); ++c)
            widths->push_back(DBGrid->columnWidth(c));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, widths] {
        // Widths are applied only up to the smaller of the saved and the new column counts; for
        // example, 5 saved widths on 4 columns set 4.
        for (int c = 0; c < int(widths->size()) && c < m_model->columnCount(); ++c)
            DBGrid->setColumnWidth(c, (*widths)[size_t(c)]);
    });
    // A double click chooses, like F1 and BitBtn3.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { BitBtn3Click(); });

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn18, &QPushButton::clicked, this, [this] { BitBtn18Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    // The menu: on the grid's right click, its keys anywhere in the window.
    PopupMenu1 = new QMenu(this);
    // Each item goes both onto the window, so its key works anywhere inside it, and into the
    // pop-up menu of the grid.
    auto addMenuItem = [this](const QString& text, const QKeySequence& key, std::function<void()> run) {
        auto* action = new QAction(text, this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        addAction(action);
        PopupMenu1->addAction(action);
        return action;
    };
    MenuSec = addMenuItem(QStringLiteral("Seç"), QKeySequence(Qt::Key_F1), [this] { BitBtn3Click(); });
    MenuEkle = addMenuItem(QStringLiteral("Ekle"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { BitBtn18Click(); });
    MenuDegistir =
        addMenuItem(QStringLiteral("Değiştir"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { BitBtn1Click(); });
    MenuKapat = addMenuItem(QStringLiteral("Kapat"), QKeySequence(Qt::Key_Escape), [this] { SpeedButton1Click(); });
    MenuKolonlar = addMenuItem(QStringLiteral("Kolonları Sıfırla"), QKeySequence(Qt::CTRL | Qt::Key_K),
                               [this] { m_layout.reset(DBGrid); });
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid->viewport()->mapToGlobal(at)); });
}

TFormCariStokGoster::~TFormCariStokGoster()
{
    // The list lets go of its statement before the window goes.
    m_model->clear();
    // Puts back the picker open before this one, null when there was none, so FormCariStokGoster
    // always names the innermost open picker.
    FormCariStokGoster = m_previous;
}

void TFormCariStokGoster::openList()
{
    showList(m_mode.base());
}

void TFormCariStokGoster::showList(BoundSql query)
{
    // A pending typed search is cancelled first so that it cannot overwrite this list when it ends
    // later.
    m_search->cancel();
    // Painting stays off while the query runs; both the normal path and the exception path turn it
    // back on, and the error goes up to the caller.
    DBGrid->setUpdatesEnabled(false);
    try {
        // The database is taken from the session on each call.
        m_model->setDatabase(m_shell.session().db());
        m_model->setQuery(std::move(query));
    } catch (...) {
        DBGrid->setUpdatesEnabled(true);
        throw;
    }
    DBGrid->setUpdatesEnabled(true);
    selectFirstRow();
}

void TFormCariStokGoster::selectFirstRow()
{
    // An empty list leaves no selection, and currentRow then gives -1.
    if (m_model->rowCount() > 0)
        DBGrid->selectRow(0);
}

void TFormCariStokGoster::search(std::function<BoundSql()> statement, const QString& errorTag, bool typed)
{
    // Failures on either path are reported under errorTag instead of leaving this method.
    auto failed = [this, errorTag](const std::exception& e) { reportError(errorTag, e); };
    if (typed) {
        // The statement function goes to the runner unevaluated, and the runner decides when to
        // call it.
        m_search->schedule([statement] { return std::optional<BoundSql>(statement()); }, failed);
        return;
    }
    try {
        // A change of another box runs at once on this thread; showList first cancels any typed
        // search still pending.
        showList(statement());
    } catch (const std::exception& e) {
        failed(e);
    }
}

bool TFormCariStokGoster::locateId(qint64 id)
{
    // The model gives the row holding the ID, or a negative value when none does; then the current
    // row is left as it was.
    const int row = m_model->locateId(id);
    if (row < 0)
        return false;
    DBGrid->selectRow(row);
    DBGrid->scrollTo(m_model->index(row, 0));
    return true;
}

void TFormCariStokGoster::showSavedCard(std::optional<qint64> saved)
{
    // A card window that saved nothing leaves the list and its row as they are.
    if (!saved)
        return;
    if (m_searchBar)
        m_searchBar->reset();
    else
        openList();
    // The result is ignored: when the reloaded list does not hold the card, the row the reload
    // chose stays current.
    locateId(*saved);
}

int TFormCariStokGoster::currentRow() const
{
    const QModelIndex index = DBGrid->currentIndex();
    // An index beyond the model's rows, such as one left over from before a reset to fewer rows,
    // counts as no row (-1).
    return index.isValid() && index.row() < m_model->rowCount() ? index.row() : -1;
}

qint64 TFormCariStokGoster::currentId() const
{
    const int row = currentRow();
    // 0 stands for no current row.
    return row >= 0 ? m_model->idAt(row) : 0;
}

void TFormCariStokGoster::setGridColor(const QColor& color)
{
    QPalette p = DBGrid->palette();
    p.setColor(QPalette::Base, color.isValid() ? color : m_gridBase);
    DBGrid->setPalette(p);
}

void TFormCariStokGoster::prepareShow()
{
    // The saved window and grid layout load before the window shows; m_layoutLoaded is still false
    // here, so any resize this causes is not counted as the user's.
    LoadFormLayout(m_shell.session().ini(), this, m_mode.windowSection, m_mode.gridSection, DBGrid,
                   [this](const QString& text) { m_shell.ReportError(text); });
    // Cleared after loading, so only later changes make done() write the layout.
    m_layout.changed = false;
    m_layoutLoaded = true;

    // Over the till the window takes the till's dark colours.
    if (m_shell.currentTab() == Shell::TabHizliSatis) {
        QPalette window = palette();
        window.setColor(QPalette::Window, fromWindowsColor(TillWindowColor));
        setPalette(window);
        // Panel23's settings are set to null before its flat colour is applied; Panel1 keeps its
        // own.
        Panel23->setSettings(nullptr);
        for (GradientPanel* panel : {Panel23, Panel1}) {
            QPalette p = panel->palette();
            p.setColor(QPalette::Window, fromWindowsColor(TillPanelColor));
            panel->setPalette(p);
            // Without autoFillBackground a child widget does not paint its Window colour, so the
            // dark colour would not show.
            panel->setAutoFillBackground(true);
        }
        if (m_searchBar) {
            QPalette p = m_searchBar->palette();
            p.setColor(QPalette::WindowText, fromWindowsColor(TillSearchTextColor));
            m_searchBar->setPalette(p);
        }
    }
}

void TFormCariStokGoster::showEvent(QShowEvent* event)
{
    // Focus goes to the search box when the mode has a bar, so typing starts a search at once;
    // otherwise it goes to the grid, where the arrow keys move the row.
    QDialog::showEvent(event);
    if (m_searchBar)
        m_searchBar->textBox()->setFocus();
    else
        DBGrid->setFocus();
}

void TFormCariStokGoster::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Called on every resize; it returns early unless the bar has to change sides.
    arrangeTopPanel();
    // A size the user gave (not the saved one applied before showing).
    if (m_layoutLoaded && isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        m_layout.changed = true;
}

void TFormCariStokGoster::arrangeTopPanel()
{
    if (!m_searchBar)
        return;
    // With a wrap width of 900, for example, a window 850 wide puts the bar under the buttons;
    // with the default of 0 no width is below it, so the bar never wraps.
    const bool below = width() < m_mode.searchBarWrapWidth;
    // Only a change of side moves the widget. m_searchBarBelow starts false, which matches the
    // constructor's placement beside the buttons.
    if (below == m_searchBarBelow)
        return;
    m_searchBarBelow = below;
    m_topLayout->removeWidget(m_searchArea);
    if (below)
        m_topLayout->addWidget(m_searchArea, 1, 0, 1, 2);
    else
        m_topLayout->addWidget(m_searchArea, 0, 1);
    // The panel's fixed height follows the arrangement, so both rows of the wrapped layout fit.
    Panel23->setFixedHeight(below ? TopPanelHeightWrapped : TopPanelHeight);
}

bool TFormCariStokGoster::eventFilter(QObject* watched, QEvent* event)
{
    // The menu keys Ctrl+E, Ctrl+D and Ctrl+K are the window's, not the
    // search box's editing keys.
    if (event->type() == QEvent::ShortcutOverride && m_searchBar && watched == m_searchBar->textBox()) {
        // ShortcutOverride lets a focused widget claim a key before the shortcuts do; ignoring the
        // event while returning true leaves the key to the window's actions instead of the line
        // edit's own editing keys.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain Ctrl counts; Ctrl+Shift+E and similar keys stay with the box.
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_E || key->key() == Qt::Key_D || key->key() == Qt::Key_K)) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCariStokGoster::done(int result)
{
    // The layout is written only when it changed, and the flag is cleared afterwards.
    if (m_layout.changed) {
        SaveFormLayout(m_shell.session().ini(), this, m_mode.windowSection, m_mode.gridSection, DBGrid,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layout.changed = false;
    }
    // QDialog::done ends the modal loop with the result; accept and reject both come through here.
    QDialog::done(result);
}

void TFormCariStokGoster::BitBtn3Click()
{
    // Enter right after the last key chooses from the typed text's rows.
    m_search->finishNow();
    const int row = currentRow();
    // Nothing happens with an empty list, with no current row, or in a mode that cannot choose.
    if (m_model->rowCount() == 0 || row < 0 || !m_mode.choose)
        return;
    try {
        // A false from the mode keeps the window open with nothing chosen.
        if (!m_mode.choose(*this, row))
            return;
        // The ID is stored before accept, so chosenId holds it once the modal run returns.
        m_chosenId = m_model->idAt(row);
        accept();
    } catch (const std::exception& e) {
        // A choice that throws keeps the window open and is reported under the mode's tag.
        reportError(m_mode.chooseErrorTag, e);
    }
}

void TFormCariStokGoster::BitBtn18Click()
{
    // Adding needs the mode's card window, a right member set in the mode, and that right, read
    // from the current user through the member pointer, allowing it.
    if (!m_mode.addCard || !m_mode.addRight || !MayAddOrChange(m_shell.session().currentUser().*m_mode.addRight))
        return;
    runCardWindow([this] { m_mode.addCard(*this); });
}

void TFormCariStokGoster::BitBtn1Click()
{
    const TCurrentUser& user = m_shell.session().currentUser();
    // All four change rights (Cari, Stok, Kasa and Banka) are asked whatever kind the mode lists;
    // any one refused stops the change.
    if (!MayAddOrChange(user.Cari) || !MayAddOrChange(user.Stok) || !MayAddOrChange(user.Kasa) ||
        !MayAddOrChange(user.Banka))
        return;
    const int row = currentRow();
    if (!m_mode.changeCard || row < 0)
        return;
    // The ID is read before the card window opens, since that window may reload the list.
    const qint64 id = m_model->idAt(row);
    runCardWindow([this, id] { m_mode.changeCard(*this, id); });
}

void TFormCariStokGoster::BitBtn2Click()
{
    const TCurrentUser& user = m_shell.session().currentUser();
    // As with changing, all four delete rights must allow it.
    if (!MayDelete(user.Cari) || !MayDelete(user.Stok) || !MayDelete(user.Kasa) || !MayDelete(user.Banka))
        return;
    const int row = currentRow();
    if (!m_mode.deleteCard || row < 0)
        return;
    const qint64 id = m_model->idAt(row);
    runCardWindow([this, id] { m_mode.deleteCard(*this, id); });
}

void TFormCariStokGoster::BitBtn4Click()
{
    ShowOnScreenKeyboard(m_shell, this);
}

void TFormCariStokGoster::SpeedButton1Click()
{
    // Kapat and Escape both end in reject, which passes through done, so the layout may be saved;
    // chosenId stays empty.
    reject();
}

void TFormCariStokGoster::runCardWindow(const std::function<void()>& open)
{
    try {
        // The main window's active list comes back to its row afterwards.
        ListTab* active = m_shell.activeList();
        // A row is kept only when the active list's model is open; 0 means there is nothing to put
        // back.
        const qint64 keep = active && active->model()->isOpen() ? active->currentId() : 0;
        open();
        // The row is put back only when the same list is still active after the card window.
        if (keep > 0 && m_shell.activeList() == active)
            active->selectId(keep);
    } catch (const std::exception& e) {
        // Errors from all card windows share the tag csgkart_.
        reportError(QStringLiteral("csgkart_"), e);
    }
}

void TFormCariStokGoster::reportError(const QString& tag, const std::exception& e)
{
    m_shell.ReportError(tag, e);
}

std::optional<qint64> OpenPicker(Shell& shell, PickerMode mode)
{
    // The window lives on the stack with the main window as its parent; its destructor, which puts
    // FormCariStokGoster back, runs when this function returns or throws.
    TFormCariStokGoster window(shell, std::move(mode), shell.mainWidget());
    window.openList();
    // prepareShow runs after openList and before the modal run, so the layout loads into a filled
    // grid.
    window.prepareShow();
    ExecModal(window);
    // Empty unless BitBtn3Click stored an ID before accept.
    return window.chosenId();
}

} // namespace ferlo
