/*
 * TFormStokGrup edits the shortcut groups in the StokGrup table. DBGrid1 lists them through a
 * one-column ListModel, Panel1 holds the editor (name, button size, background colour) and Panel2
 * the browse keys. BitBtn2Click and BitBtn3Click enter editing, which setEditing shows by painting
 * Panel1 and disabling the grid; BitBtn1Click checks and writes the group, then reopens the list,
 * tells an open shortcut editor through groupsChanged and sets ShortcutsChanged. Window size, grid
 * font, column width and the till's shortcut tab height load on the first show and are written in
 * done only when m_layout.changed was set meanwhile.
 */
#include "quick_sale/windows/ShortcutEditor.h"

#include "quick_sale/ShortcutEditing.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "session/Session.h"
#include "store/Database.h"
#include "ui/Gradient.h"
#include "ui/ListModel.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace ferlo {

namespace {

// The dialog's own settings section; the grid's section comes from m_layout.gridSection().
const QString FormSection = QStringLiteral("SGRP");
// Holds the till's shortcut tab height under key "0", the same key that
// QuickSaleTab::BuildQuickSaleShortcutPanel reads with a default of 50.
const QString TabHeightSection = QStringLiteral("SGRPBut");

} // namespace

// Builds the editor panel, the button row, the grid and the height row from top to bottom, then
// installs the key filter and opens the list in browse mode.
TFormStokGrup::TFormStokGrup(ShortcutEditors& editors, QWidget* parent)
    : QDialog(parent), m_editors(editors), m_shell(editors.shell)
{
    setObjectName(QStringLiteral("FormStokGrup"));
    setWindowTitle(QStringLiteral("Yeni Grup Ekle"));
    setMinimumSize(576, 617);
    auto* layout = new QVBoxLayout(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAttribute(Qt::WA_StyledBackground);
    auto* form = new QFormLayout(Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setMaxLength(MaxGroupName);
    // Capitals the Turkish way; the apostrophe types nothing.
    GuardSearchKeys(Edit1, [] { return true; });
    CapitalsWhileTyping(Edit1);
    ComboBox1 = new QComboBox(Panel1);
    // The combo's entry index and a group's button size are converted by GroupSizeOfEntry when
    // saving and by GroupEntryOfSize when loading a row.
    ComboBox1->addItems(GroupSizeEntries());
    ColorButton1 = PlainButton(QStringLiteral("Zemin Rengi"), Panel1);
    form->addRow(QStringLiteral("Grup Adı :"), Edit1);
    form->addRow(QStringLiteral("Buton Büyüklüğü "), ComboBox1);
    form->addRow(QString(), ColorButton1);
    BitBtn1 = PlainButton(QStringLiteral("Kaydet"), Panel1);
    BitBtn1->setToolTip(QStringLiteral("Kaydet   Ctrl+Enter"));
    BitBtn6 = PlainButton(QStringLiteral("İptal"), Panel1);
    BitBtn6->setToolTip(QStringLiteral("İptal   Esc"));
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(BitBtn1);
    saveRow->addWidget(BitBtn6);
    form->addRow(saveRow);
    layout->addWidget(Panel1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QHBoxLayout(Panel2);
    BitBtn2 = PlainButton(QStringLiteral("Yeni Grup"), Panel2);
    BitBtn2->setToolTip(QStringLiteral("Yeni Grup   Ctrl+Y"));
    BitBtn3 = PlainButton(QStringLiteral("Değiştir"), Panel2);
    BitBtn3->setToolTip(QStringLiteral("Değiştir   Ctrl+D"));
    BitBtn4 = PlainButton(QStringLiteral("Sil"), Panel2);
    BitBtn4->setToolTip(QStringLiteral("Sil   Ctrl+S"));
    BitBtn5 = PlainButton(QStringLiteral("Çıkış"), Panel2);
    BitBtn5->setToolTip(QStringLiteral("Çıkış   Esc"));
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn5);
    layout->addWidget(Panel2);

    // One column, GrupAdi, 490 wide by default; the currency is read through the callback each
    // time it is needed, not captured here.
    m_model = new ListModel({{"GrupAdi", QStringLiteral("Grup Adı"), ColumnFormat::Text, 490}},
                            [this] { return m_shell.session().settings().ParaBirimi; }, this);
    m_model->setDatabase(m_shell.session().db());
    DBGrid1 = new ListGrid(this);
    DBGrid1->setModel(m_model);
    DBGrid1->setLayoutState(&m_layout);
    DBGrid1->setFontSizeRange(9, 30);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1, 1);

    auto* panel4 = new QWidget(this);
    auto* heightRow = new QHBoxLayout(panel4);
    heightRow->setContentsMargins(0, 0, 0, 0);
    SpinEdit1 = new QSpinBox(panel4);
    // QSpinBox clamps setValue to this range, so a stored height of 5 from loadLayout shows as 10.
    SpinEdit1->setRange(10, 100);
    SpinEdit1->setValue(10);
    SpinEdit1->setToolTip(QStringLiteral("10 - 100"));
    heightRow->addWidget(new QLabel(QStringLiteral("Başlık Büyüklüğü:"), panel4));
    heightRow->addWidget(SpinEdit1);
    heightRow->addStretch(1);
    layout->addWidget(panel4);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormStokGrup::BitBtn1Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormStokGrup::BitBtn6Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormStokGrup::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormStokGrup::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormStokGrup::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    connect(ColorButton1, &QPushButton::clicked, this, &TFormStokGrup::ColorButton1Click);
    // Each change reaches the till's tab bar at once; loadLayout blocks this signal so that
    // loading a saved height neither repaints the till nor counts as a change.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int height) {
        m_editors.till.setShortcutTabHeight(height);
        m_layout.changed = true; // kept for the till's next start
    });

    // Only the dialog and the children that exist at this point are filtered; windowKey and the
    // Esc handling depend on it.
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);

    setColour(Qt::white);
    // Id 0 selects the first row, if there is one.
    openList(0);
    setEditing(false);
    FocusOnShow(*this, [this] { return DBGrid1; });
}

void TFormStokGrup::openList(qint64 id)
{
    // The whole table is read again on every call, so rows added or removed elsewhere show up too.
    m_model->setQuery({QStringLiteral("select * from StokGrup"), {}});
    // An id that is not found gives a negative row, which max(row, 0) turns into the first row;
    // with id 2 at row 4 of 5, row 4 is selected.
    const int row = id > 0 ? m_model->locateId(id) : -1;
    if (m_model->rowCount() > 0)
        DBGrid1->selectRow(std::max(row, 0));
}

void TFormStokGrup::setEditing(bool on)
{
    // Panel1 is painted active only while editing and Panel2 only while browsing; the grid is
    // disabled during an edit so that the current row, whose id BitBtn1Click saves against, cannot
    // move.
    PaintEditorPanel(Panel1, on);
    PaintEditorPanel(Panel2, !on);
    DBGrid1->setEnabled(!on);
    if (!on)
        GroupEditMode.clear();
}

void TFormStokGrup::setColour(const QColor& colour)
{
    m_colour = colour;
    ColorButton1->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(colour.name()));
}

void TFormStokGrup::BitBtn2Click()
{
    // With the old name empty, CheckGroupName compares the new name with every existing group.
    GroupEditMode = EditModeNew;
    GroupOldName.clear();
    setEditing(true);
    Edit1->clear();
    Edit1->setStyleSheet(SkyBlueBox);
    Edit1->setFocus();
}

void TFormStokGrup::BitBtn3Click()
{
    // A change needs a current row; with no rows or no current index nothing happens.
    const int row = DBGrid1->currentIndex().row();
    if (m_model->rowCount() == 0 || row < 0)
        return;
    GroupEditMode = EditModeChange;
    setEditing(true);
    GroupOldName = m_model->value(row, "GrupAdi").toString();
    Edit1->setText(GroupOldName);
    // The entry index is clamped to 0..40 before it reaches the combo box.
    ComboBox1->setCurrentIndex(std::clamp(GroupEntryOfSize(int(m_model->value(row, "ButEbat").toLongLong())), 0, 40));
    // ZeminRenk is stored as a Windows colour integer, red in the lowest byte.
    setColour(fromWindowsColor(int(m_model->value(row, "ZeminRenk").toLongLong())));
    Edit1->setFocus();
}

// Leaves editing without writing anything; the grid gets the focus back.
void TFormStokGrup::BitBtn6Click()
{
    Edit1->clear();
    Edit1->setStyleSheet(QString());
    setEditing(false);
    DBGrid1->setFocus();
}

void TFormStokGrup::ColorButton1Click()
{
    QColorDialog dialog(m_colour, this);
    // Only an accepted dialog with a valid colour replaces m_colour, so cancelling keeps the
    // previous colour.
    if (ExecModal(dialog) == QDialog::Accepted && dialog.currentColor().isValid())
        setColour(dialog.currentColor());
}

void TFormStokGrup::BitBtn1Click()
{
    // Ctrl+Enter reaches this outside editing too, so the guard is needed.
    if (!editing())
        return;
    const QString name = Edit1->text().trimmed();
    Database& db = *m_shell.session().db();
    const bool adding = GroupEditMode == EditModeNew;
    const int row = DBGrid1->currentIndex().row();
    // A new group has no id yet (0); a change takes the id of the grid's current row, which the
    // disabled grid kept fixed during the edit.
    const qint64 id = adding || row < 0 ? 0 : m_model->idAt(row);
    const GroupDraft group{name, GroupSizeOfEntry(ComboBox1->currentIndex()), toWindowsColor(m_colour)};
    qint64 shown = id;
    try {
        // A refused name shows the refusal and leaves editing on; a name of only spaces trims to
        // empty, and the box is then cleared so that no spaces remain.
        if (const std::optional<QString> refusal = CheckGroupName(db, name, GroupOldName)) {
            if (name.isEmpty())
                Edit1->clear();
            Information(*refusal, this);
            return;
        }
        Panel1->setEnabled(false);
        // An added group reports its new id, which openList then reselects; a changed group keeps
        // its own id.
        if (adding)
            shown = AddShortcutGroup(db, group);
        else
            ChangeShortcutGroup(db, id, GroupOldName, group);
    } catch (const std::exception& e) {
        // On failure the panel and the grid are enabled again, but editing stays on so that the
        // entry can be retried or cancelled.
        Panel1->setEnabled(true);
        DBGrid1->setEnabled(true);
        m_shell.ReportFailure(QStringLiteral("sgrpkb1_"), e, this);
        return;
    }
    m_shell.RefreshViews();
    Edit1->clear();
    Edit1->setStyleSheet(QString());
    // The list is reopened before the shortcut editor hears of the change, so both show the same
    // rows.
    openList(shown);
    if (m_editors.openEditor)
        m_editors.openEditor->groupsChanged(GroupOldName, name);
    setEditing(false);
    // done rebuilds the till's shortcut panel only when this flag is set.
    m_editors.ShortcutsChanged = true;
    DBGrid1->setFocus();
}

void TFormStokGrup::BitBtn4Click()
{
    const int row = DBGrid1->currentIndex().row();
    // Deleting is refused during an edit, with no rows or without a current row.
    if (m_model->rowCount() == 0 || row < 0 || editing())
        return;
    if (!WarningOkCancel(ShortcutText::DeleteGroup, this))
        return;
    const QString name = m_model->value(row, "GrupAdi").toString();
    Panel1->setEnabled(false);
    Panel2->setEnabled(false);
    try {
        // The group's name goes with its id, so that shortcuts filed under the name can be dealt
        // with as well.
        DeleteShortcutGroup(*m_shell.session().db(), m_model->idAt(row), name);
    } catch (const std::exception& e) {
        Panel2->setEnabled(true);
        // After a failure the views are refreshed too, so that they show whatever the database now
        // holds.
        m_shell.RefreshViews();
        m_shell.ReportFailure(QStringLiteral("sgrpks4_"), e, this);
        return;
    }
    m_shell.RefreshViews();
    Edit1->clear();
    openList(0);
    if (m_editors.openEditor)
        m_editors.openEditor->groupsChanged(name, QString());
    Panel2->setEnabled(true);
    m_editors.ShortcutsChanged = true;
}

// --- layout and leaving ----------------------------------------------------------

void TFormStokGrup::loadLayout()
{
    const SettingsIni& ini = m_shell.session().ini();
    // Defaults of 640 by 646 apply when nothing is stored; setMinimumSize keeps the window at
    // least 576 by 617.
    resize(ini.ReadSettingInt(FormSection, QStringLiteral("Width"), 640),
           ini.ReadSettingInt(FormSection, QStringLiteral("Height"), 646));
    // A window without a saved place opens centred on its parent.
    constexpr int unset = std::numeric_limits<int>::min();
    // The minimum int marks a missing value, so stored coordinates of 0 or below still count as a
    // saved place.
    const int top = ini.ReadSettingInt(FormSection, QStringLiteral("Top"), unset);
    const int left = ini.ReadSettingInt(FormSection, QStringLiteral("Left"), unset);
    if (top != unset && left != unset)
        move(left, top);
    QFont font = DBGrid1->font();
    // The font is clamped to 9..30, the same range as the grid's setFontSizeRange, so a stored 40
    // opens at 30.
    font.setPointSize(std::clamp(ini.ReadSettingInt(m_layout.gridSection(), QStringLiteral("F"), 9), 9, 30));
    DBGrid1->setFont(font);
    DBGrid1->setColumnWidth(0, ini.ReadSettingInt(m_layout.gridSection(), QStringLiteral("0"), 300));
    // The blocker lasts to the end of the method, so loading the height neither calls the till nor
    // sets m_layout.changed.
    const QSignalBlocker quiet(SpinEdit1);
    SpinEdit1->setValue(ini.ReadSettingInt(TabHeightSection, QStringLiteral("0"), 50));
}

void TFormStokGrup::saveLayout()
{
    const auto report = [this](const QString& text) { m_shell.ReportError(text); };
    // SaveFormLayout writes the window and the grid and reports its own failures; the tab height
    // is written separately, and its failure is reported with its own prefix.
    SaveFormLayout(m_shell.session().ini(), this, FormSection, m_layout.gridSection(), DBGrid1, report);
    try {
        m_shell.session().ini().WriteSettingInt(TabHeightSection, QStringLiteral("0"), SpinEdit1->value());
    } catch (const std::exception& e) {
        report(QStringLiteral("1cikage_") + QString::fromUtf8(e.what()));
    }
}

void TFormStokGrup::showEvent(QShowEvent* event)
{
    // The layout loads once per dialog, on the first show; clearing changed afterwards keeps the
    // loaded values from counting as the user's changes.
    if (!m_layoutLoaded) {
        loadLayout();
        m_layout.changed = false;
        m_layoutLoaded = true;
    }
    QDialog::showEvent(event);
}

void TFormStokGrup::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a real size change counts: one made while shown, after loading, with a valid old size;
    // the first layout pass has an invalid old size and is ignored.
    if (m_layoutLoaded && isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        m_layout.changed = true;
}

void TFormStokGrup::done(int result)
{
    // Hiding first means that the rebuild and the saving below happen with the dialog already gone
    // from view.
    hide();
    // Over the shortcut editor, that editor rebuilds the till when it closes.
    if (!m_editors.openEditor)
        m_editors.rebuildTillIfChanged();
    // The layout is written only when something changed while the window was shown, and the flag
    // is cleared so that a later close does not write it again.
    if (m_layout.changed) {
        saveLayout();
        m_layout.changed = false;
    }
    QDialog::done(result);
}

bool TFormStokGrup::windowKey(const QKeyEvent& key)
{
    // Only Ctrl on its own counts; Ctrl+Shift+Y and the like are passed on.
    if (key.modifiers() != Qt::ControlModifier)
        return false;
    // During an edit only Ctrl+Enter (save) is taken, and the browse keys are ignored.
    if (editing()) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        BitBtn1Click();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Y:
        BitBtn2Click();
        return true;
    case Qt::Key_D:
        BitBtn3Click();
        return true;
    case Qt::Key_S:
        BitBtn4Click();
        return true;
    default:
        return false;
    }
}

bool TFormStokGrup::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Esc is acted on when released: during an edit it cancels the edit, otherwise it clicks
        // BitBtn5, which rejects the dialog.
        if (TakeEscapeOnRelease(event, [this] { editing() ? BitBtn6Click() : BitBtn5->click(); }))
            return true;
        if (type == QEvent::KeyPress) {
            if (windowKey(*static_cast<QKeyEvent*>(event)))
                return true;
            // Any other key pressed on the grid, or a wheel turn over its viewport, clears Edit1.
            if (watched == DBGrid1)
                Edit1->clear();
        }
    } else if (type == QEvent::Wheel && watched == DBGrid1->viewport()) {
        Edit1->clear();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ferlo
