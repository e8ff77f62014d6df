/*
 * The account page's instalment sub-tab, with a plans list (the ListTab built by planSpec) above
 * the rows of the plan in view and a totals strip under each. InstalmentTab is a QObject child of
 * the plans list, found again by object name through tabOf and FindInstalmentTab. It holds what
 * both lists share: the plan in view, its totals, and whether that plan doesn't add up
 * (unbalancedPlanId together with the session's InstalmentPlanUnbalanced flag, which holds the
 * list on that plan). loadPlans is the plans list's base query; each plan move runs planChanged
 * and then checkPlan, which loads the rows, sums and checks the plan and sets the buttons.
 * Commands open the plan, slip and settlement windows and reselect the plan and row afterwards,
 * and every command runs through guarded.
 */
#include "cheques_instalments/windows/InstalmentTab.h"

#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementList.h"
#include "cheques_instalments/InstalmentPlan.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "session/Session.h"
#include "session/Users.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "store/Values.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// Both grids alternate their rows with sky blue (BGR 0xF0CAA6).
const int SkyBlue = 0xF0CAA6;
// The plan number of an invoice plan (BGR 0xBFFFFF).
const int InvoicePlanColour = 0xBFFFFF;
// Icon theme names for the "Fatura" and "Tahsilat/Ödeme" buttons.
const char* const InvoiceIcon = "go-jump";
const char* const SettleIcon = "view-calendar";

// Column indexes of the rows grid, matching the first two entries of lineSpec.columns.
enum LineColumn { ColLineID, ColTaksitNo };

// Returns nullptr before planSpec's setup has created the tab. The cast relies on the direct child
// named ObjectName being that InstalmentTab.
InstalmentTab* tabOf(const ListTab& plans)
{
    // Found by its name: the class has no meta-object of its own.
    QObject* state = plans.findChild<QObject*>(InstalmentTab::ObjectName, Qt::FindDirectChildrenOnly);
    return static_cast<InstalmentTab*>(state);
}

ListTab* accountList(Shell& shell)
{
    return shell.list(QString::fromLatin1(AccountListName));
}

qint64 currentAccount(Shell& shell)
{
    ListTab* accounts = accountList(shell);
    // 0 when there is no account list; every command treats an id of 0 or below as no account.
    return accounts ? accounts->currentId() : 0;
}

// The returned function triggers only an enabled action, so keys and popup items cannot run a
// command whose button is disabled.
std::function<void()> click(QAction* action)
{
    return [action] {
        if (action->isEnabled())
            action->trigger();
    };
}

void alternateSkyBlue(QTableView* grid)
{
    grid->setAlternatingRowColors(true);
    QPalette p = grid->palette();
    // The sky blue is given in Windows BGR order, so fromWindowsColor converts it first.
    p.setColor(QPalette::AlternateBase, fromWindowsColor(SkyBlue));
    grid->setPalette(p);
}

// A read-only totals box after its caption.
QLineEdit* totalBox(QHBoxLayout* line, const QString& caption, QWidget* parent)
{
    line->addWidget(new QLabel(caption, parent));
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    // The tooltip mirrors the text, so a total too wide for its box can still be read in full.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& t) { box->setToolTip(t); });
    line->addWidget(box);
    return box;
}

// A total box whose sum does not add up shows it in red.
void paintRed(QLineEdit* box, bool red)
{
    // A fresh palette: when red is false, any red set earlier is removed.
    QPalette p;
    if (red)
        p.setColor(QPalette::Text, Qt::red);
    box->setPalette(p);
}

// The tool bar of a list: its caption, then `actions` in this order.
void arrangeToolBar(ListTab& list, const QString& caption, const std::vector<QAction*>& actions)
{
    // Clearing drops whatever the ListTab placed on its tool bar, so only the caption and the
    // given actions remain.
    list.toolBar->clear();
    list.toolBar->setWindowTitle(caption);
    auto* title = new QLabel(caption, list.toolBar);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(4, 0, 8, 0);
    list.toolBar->addWidget(title);
    for (QAction* a : actions)
        list.toolBar->addAction(a);
}

ListReportSpec plansReport(Shell& shell, std::function<qint64()> account)
{
    ListReportSpec r;
    r.title = QStringLiteral("TAKSİT");
    r.heading = QStringLiteral("TAKSİTLER");
    // The account is read when the report runs, not when the spec is built; shell is captured by
    // reference and must outlive the spec.
    r.block = [&shell, account] { return AccountReportBlock(shell, account()); };
    r.columns = {{QStringLiteral("Tak. No"), "ID", ColumnFormat::Integer, 0.7},
                 {QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                 {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 2.4},
                 {QStringLiteral("Tak. Sayısı"), "TakSayisi", ColumnFormat::Integer, 0.8},
                 {QStringLiteral("Borç"), "Borc", ColumnFormat::Money, 1.1},
                 {QStringLiteral("Alacak"), "Alacak", ColumnFormat::Money, 1.1}};
    r.sums = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak ="), "Alacak"}};
    return r;
}

ListReportSpec linesReport(Shell& shell, std::function<qint64()> account, std::function<qint64()> plan)
{
    ListReportSpec r;
    r.title = QStringLiteral("TAKSİT");
    // The heading is built at print time from the plan in view, so plan 42 gives "42 NOLU TAKSİT
    // DETAYI".
    r.headingOf = [plan] { return QString::number(plan()) + QStringLiteral(" NOLU TAKSİT DETAYI"); };
    r.block = [&shell, account] { return AccountReportBlock(shell, account()); };
    r.columns = {{QStringLiteral("İşlem No"), "ID", ColumnFormat::Integer, 0.7},
                 {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 2.6},
                 {QStringLiteral("Vade Tar."), "Vade", ColumnFormat::Date, 0.9},
                 {QStringLiteral("Borç"), "Borc", ColumnFormat::Money, 1.1},
                 {QStringLiteral("Alacak"), "Alacak", ColumnFormat::Money, 1.1}};
    r.sums = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak ="), "Alacak"}};
    return r;
}

ListSpec planSpec(Shell& shell)
{
    ListSpec definition;
    definition.name = QString::fromLatin1(InstalmentTabName);
    definition.gridSection = QStringLiteral("TAKGrd");
    definition.columns = {{"ID", QStringLiteral("Taksit No"), ColumnFormat::Integer},
                          {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                          {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                          {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 300},
                          {"TakSayisi", QStringLiteral("Taksit Sayısı"), ColumnFormat::Integer},
                          {"Borc", QStringLiteral("Borç"), ColumnFormat::Money},
                          {"Alacak", QStringLiteral("Alacak"), ColumnFormat::Money}};
    // The plan tab has no filter: every plan of the account.
    definition.keepSearch = false;
    // Before the tab object exists, the base falls back to the plans of account 0.
    definition.base = [&shell] {
        InstalmentTab* t = FindInstalmentTab(shell);
        return t ? t->loadPlans() : AccountInstalmentPlans(0);
    };
    definition.report = plansReport(shell, [&shell] {
        InstalmentTab* t = FindInstalmentTab(shell);
        return t ? t->account() : 0;
    });
    // A plan with a FistKod, that is one tied to an invoice, gets its first cell coloured.
    definition.style = [](const ListModel& model, int row, int column, int role) -> QVariant {
        if (role == Qt::BackgroundRole && column == 0 && !model.value(row, "FistKod").isNull())
            return fromWindowsColor(InvoicePlanColour);
        return QVariant();
    };
    definition.rowChanged = [](ListTab& plans) {
        if (InstalmentTab* t = tabOf(plans))
            t->planChanged();
    };
    // The tab is parented to the plans list (through QObject(&p)), so the list owns it and tabOf
    // can find it.
    definition.setup = [&shell](ListTab& plans) { new InstalmentTab(shell, plans); };
    return definition;
}

} // namespace

// The order matters: build creates the rows list and the totals boxes that the command builders
// use, buildKeys binds actions created before it, and updateLineButtons needs collectPay,
// collectPayItem and dueDays.
InstalmentTab::InstalmentTab(Shell& s, ListTab& p) : QObject(&p), shell(s), plans(p)
{
    setObjectName(ObjectName);
    build();
    buildPlanCommands();
    buildLineCommands();
    buildKeys();
    updateLineButtons();
}

void InstalmentTab::build()
{
    plans.filterBar->hide();
    alternateSkyBlue(plans.grid());

    // The plans with their totals over the rows of the plan in view with
    // theirs, split by a bar the person can move.
    auto* layout = qobject_cast<QVBoxLayout*>(plans.layout());
    // The grid's slot is remembered so that the splitter takes its place in the same layout
    // position.
    const int at = layout->indexOf(plans.grid());
    layout->removeWidget(plans.grid());
    auto* splitter = new QSplitter(Qt::Vertical, &plans);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    plans.grid()->setParent(top);
    topLayout->addWidget(plans.grid(), 1);
    auto* planTotals = new QHBoxLayout;
    planTotals->setContentsMargins(4, 2, 4, 2);
    planTotals->addStretch();
    planBorc = totalBox(planTotals, QStringLiteral("Toplam Taksitli Borç ="), top);
    planAlacak = totalBox(planTotals, QStringLiteral("Toplam Taksitli Alacak ="), top);
    topLayout->addLayout(planTotals);

    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    ListSpec lineSpec;
    lineSpec.name = QString::fromLatin1(InstalmentTabName) + QStringLiteral("/Detay");
    lineSpec.gridSection = QStringLiteral("TAKLGrd");
    // The two titles that order the rows are bold.
    lineSpec.columns = {{"ID", QStringLiteral("İşlem No"), ColumnFormat::Integer, 0, {}, true},
                        {"TaksitNo", QStringLiteral("Taksit No"), ColumnFormat::Integer, 0, {}, true},
                        {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                        {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                        {"Tur", QStringLiteral("Tür"), ColumnFormat::Text},
                        {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 300},
                        {"Borc", QStringLiteral("Borç"), ColumnFormat::Money, 100},
                        {"Alacak", QStringLiteral("Alacak"), ColumnFormat::Money, 100},
                        {"Vade", QStringLiteral("Vade Tarihi"), ColumnFormat::Date}};
    lineSpec.keepSearch = false;
    // The rows query reads currentPlanId each time it loads, so checkPlan must set the id before
    // loading.
    lineSpec.base = [this] { return InstalmentPlanLines(currentPlanId); };
    // The report's account is the account the plans were loaded for, not the account list's
    // current row.
    lineSpec.report = linesReport(shell, [this] { return m_loadedFor; }, [this] { return currentPlanId; });
    lineSpec.rowChanged = [this](ListTab&) { updateLineButtons(); };
    // The row menu opens over a plan list with plans.
    lineSpec.popupOpens = [this](const ListTab&) { return ListTab::hasRows(plans); };
    lines = new ListTab(shell, std::move(lineSpec), bottom);
    lines->filterBar->hide();
    alternateSkyBlue(lines->grid());
    bottomLayout->addWidget(lines, 1);
    auto* lineTotals = new QHBoxLayout;
    lineTotals->setContentsMargins(4, 2, 4, 2);
    dueDays = new QLabel(bottom);
    QFont bold = dueDays->font();
    bold.setBold(true);
    dueDays->setFont(bold);
    dueDays->setToolTip(QStringLiteral("Vade Tarihine Kalan Gün"));
    lineTotals->addWidget(dueDays);
    lineTotals->addStretch();
    lineBorc = totalBox(lineTotals, QStringLiteral("Toplam Borç ="), bottom);
    lineAlacak = totalBox(lineTotals, QStringLiteral("Toplam Alacak ="), bottom);
    lineKalan = totalBox(lineTotals, QStringLiteral("Kalan ="), bottom);
    bottomLayout->addLayout(lineTotals);
    layout->insertWidget(at, splitter, 1);

    // A click on "İşlem No" or "Taksit No" orders the rows by it.
    QHeaderView* header = lines->grid()->horizontalHeader();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        // Only a plan in view and a click on column 0 or 1 reorder. "ID" becomes the query's own
        // order in showLines, and passing 0 keeps no row, so the first row is selected.
        if (currentPlanId <= 0 || (column != ColLineID && column != ColTaksitNo))
            return;
        guarded("1dbgtlrtc_", [&] { showLines(currentPlanId, column == ColLineID ? "ID" : "TaksitNo", 0); });
    });
    // A plan list loaded without plans shows no rows.
    connect(plans.model(), &QAbstractItemModel::modelReset, this, [this] {
        // An empty plans list leaves no plan in view, so the rows, totals and held state are
        // cleared.
        if (plans.model()->rowCount() == 0)
            emptyPlan();
    });
    // The row grid's layout is written at exit when it changed.
    connect(qApp, &QCoreApplication::aboutToQuit, lines, [this] {
        // The lambda's context is the rows list, so the connection ends with it; the layout is
        // written only when it changed.
        lines->layoutState().saveIfChanged(shell.session().ini(), lines->grid(),
                                           [this](const QString& text) { shell.ReportError(text); });
    });
}

void InstalmentTab::buildPlanCommands()
{
    newPlanMenu = new QMenu(&plans);
    newDebitPlan = newPlanMenu->addAction(QStringLiteral("&Taksitli Borç Ekle"), this, [this] {
        guarded("1mi79c_", [this] { newPlan(PlanSide::Borc); });
    });
    newCreditPlan = newPlanMenu->addAction(QStringLiteral("T&aksitli Alacak Ekle"), this, [this] {
        guarded("1mi81c_", [this] { newPlan(PlanSide::Alacak); });
    });
    // The F1 and F2 labels are only shown here; the keys themselves are bound in buildKeys.
    ShowShortcutInMenu(newDebitPlan, QKeySequence(Qt::Key_F1));
    ShowShortcutInMenu(newCreditPlan, QKeySequence(Qt::Key_F2));

    // "Ekle" opens the side menu under its button rather than adding directly.
    addPlan = plans.addAction(QStringLiteral("Ekle"), QStringLiteral("Taksit Ekle   Ctrl + 1"),
                              [this] { popNewPlanMenu(false); }, false, "list-add");
    changePlan = plans.addAction(QStringLiteral("Değiştir"), QStringLiteral("Taksit Değiştir   Ctrl + 2"),
                                 [this] { guarded("1tb81c_", [this] { changeCurrentPlan(); }); }, false,
                                 "document-edit");
    plans.setEditAction(changePlan);
    deletePlan = plans.addAction(QStringLiteral("Sil"), QStringLiteral("Taksit Sil   Ctrl + 3"),
                                 [this] { guarded("1tb82c_", [this] { deleteCurrentPlan(); }); }, false,
                                 "edit-delete");
    plans.printAction->setToolTip(QStringLiteral("Yazdır   Ctrl + 4"));
    goToInvoice = plans.addAction(QStringLiteral("Fatura"), QString(), [this] {
        guarded("1tb101c_", [this] {
            const std::optional<InstalmentPlanRecord> plan = currentPlan();
            if (plan && plan->fistKod)
                GoToInvoice(shell, *plan->fistKod);
        });
    }, false);
    // Disabled until checkPlan finds an invoice plan in view.
    goToInvoice->setEnabled(false);
    showAll = plans.addAction(QStringLiteral("Tümü"), QStringLiteral("Bütün Taksitleri Göster"),
                              [this] { guarded("1tb120c_", [this] { showAllPlans(); }); }, false, "view-refresh");
    // Offered only after a go-to has narrowed the list in showFound; loadPlans hides it again.
    showAll->setEnabled(false);
    showAll->setVisible(false);
    arrangeToolBar(plans, QStringLiteral("Taksitler"),
                   {addPlan, changePlan, deletePlan, plans.printAction, goToInvoice, showAll});

    // PopupTaksit.
    auto* addItem = new QAction(QStringLiteral("Ekle"), &plans);
    connect(addItem, &QAction::triggered, this, [this] { popNewPlanMenu(true); });
    auto* changeItem = new QAction(QStringLiteral("Değiştir"), &plans);
    connect(changeItem, &QAction::triggered, this, click(changePlan));
    auto* deleteItem = new QAction(QStringLiteral("Sil"), &plans);
    connect(deleteItem, &QAction::triggered, this, click(deletePlan));
    auto* printItem = new QAction(QStringLiteral("Yazdır"), &plans);
    connect(printItem, &QAction::triggered, this, click(plans.printAction));
    // The Ctrl+1 to Ctrl+4 labels in the popup match the keys bound in buildKeys.
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    QAction* items[] = {addItem, changeItem, deleteItem, printItem};
    for (int i = 0; i < 4; ++i)
        ShowShortcutInMenu(items[i], QKeySequence(QKeyCombination(Qt::ControlModifier, keys[i])));
    plans.arrangePopup({addItem, changeItem, deleteItem, printItem, nullptr, plans.resetColumnsAction});
}

void InstalmentTab::buildLineCommands()
{
    addLine = lines->addAction(QStringLiteral("Ekle"), QStringLiteral("Taksit Ekle   Ctrl + 5"),
                               [this] { guarded("1tb85c_", [this] { addInstalment(); }); }, false, "list-add");
    changeLine = lines->addAction(QStringLiteral("Değiştir"), QStringLiteral("Değiştir   Ctrl + 6"),
                                  [this] { guarded("1tb86c_", [this] { changeCurrentLine(); }); }, false,
                                  "document-edit");
    lines->setEditAction(changeLine);
    deleteLine = lines->addAction(QStringLiteral("Sil"), QStringLiteral("Sil   Ctrl + 7"),
                                  [this] { guarded("1tb92c_", [this] { deleteCurrentLine(); }); }, false,
                                  "edit-delete");
    lines->printAction->setToolTip(QStringLiteral("Yazdır   Ctrl + 8"));
    collectPay = lines->addAction(QStringLiteral("Tahsilat/Ödeme"), QString(), [this] { popSettleMenu(false); },
                                  false);
    arrangeToolBar(*lines, QStringLiteral("Taksit Detayları"),
                   {addLine, changeLine, deleteLine, lines->printAction, collectPay});

    // PopTaksit_Ta_Od: the bank and the cash settlements.
    struct Item {
        const char* caption;
        const char* column;
        bool bank;
        const char* direction;
        // A reference into the line-type titles; it is copied into a QString in the loop before
        // any lambda captures it.
        const QString& title;
    };
    const Item items[] = {
        {"Gelen Havale / Eft", "Alacak", true, "Giren", InstalmentLineType::GelenHavale},
        {"Gönderilen Havale / Eft", "Borc", true, "Cikan", InstalmentLineType::GonderilenHavale},
        {"Kredi Kartı İle Tahsilat", "Alacak", true, "Giren", InstalmentLineType::KartTahsilat},
        {"Kredi Kartı İle Ödeme", "Borc", true, "Cikan", InstalmentLineType::KartOdeme},
        {"Nakit Tahsilat", "Alacak", false, "Giren", InstalmentLineType::NakitTahsilat},
        {"Nakit Ödeme", "Borc", false, "Cikan", InstalmentLineType::NakitOdeme},
    };
    settleMenu = new QMenu(lines);
    QMenu* bankMenu = settleMenu->addMenu(QStringLiteral("Banka İşlemleri"));
    QMenu* cashMenu = settleMenu->addMenu(QStringLiteral("Kasa İşlemleri"));
    for (const Item& item : items) {
        const QString column = QString::fromLatin1(item.column);
        const QString direction = QString::fromLatin1(item.direction);
        // Copies, so that the menu lambda captures values and not references into the local array,
        // which ends with this method.
        const QString title = item.title;
        const bool bank = item.bank;
        QAction* action = (bank ? bankMenu : cashMenu)->addAction(QString::fromUtf8(item.caption), this, [=, this] {
            // The inner [&] refers to the outer lambda's own copies, and guarded runs the command
            // at once, so they are still alive.
            guarded("1mi109c_", [&] { settle(column, title, direction, bank); });
        });
        // Which side the item settles: read by the plan check.
        action->setData(column);
        settleItems.push_back(action);
    }

    // PopupTaksitler.
    auto* addItem = new QAction(QStringLiteral("Ekle"), lines);
    connect(addItem, &QAction::triggered, this, click(addLine));
    auto* changeItem = new QAction(QStringLiteral("Değiştir"), lines);
    connect(changeItem, &QAction::triggered, this, click(changeLine));
    auto* deleteItem = new QAction(QStringLiteral("Sil"), lines);
    connect(deleteItem, &QAction::triggered, this, click(deleteLine));
    auto* printItem = new QAction(QStringLiteral("Yazdır"), lines);
    connect(printItem, &QAction::triggered, this, click(lines->printAction));
    collectPayItem = new QAction(QStringLiteral("Tahsilat/Ödeme"), lines);
    // Starts disabled; updateLineButtons and the popup's aboutToShow set it from collectPay.
    collectPayItem->setEnabled(false);
    connect(collectPayItem, &QAction::triggered, this, [this] {
        if (collectPay->isEnabled())
            popSettleMenu(true);
    });
    const Qt::Key keys[] = {Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
    QAction* popupItems[] = {addItem, changeItem, deleteItem, printItem, collectPayItem};
    for (int i = 0; i < 5; ++i)
        ShowShortcutInMenu(popupItems[i], QKeySequence(QKeyCombination(Qt::ControlModifier, keys[i])));
    lines->arrangePopup({addItem, changeItem, deleteItem, printItem, collectPayItem, nullptr,
                         lines->resetColumnsAction});
    // The item reads by the plan's side and follows the button.
    connect(lines->popup, &QMenu::aboutToShow, this, [this] {
        const std::optional<InstalmentPlanRecord> plan = currentPlan();
        // A credit (Alacak) plan is paid, any other plan, or no plan, is collected; the text is
        // set again each time the popup opens.
        collectPayItem->setText(plan && plan->side() == PlanSide::Alacak ? InstalmentTabText::Pay
                                                                         : InstalmentTabText::Collect);
        collectPayItem->setEnabled(collectPay->isEnabled());
    });
}

void InstalmentTab::buildKeys()
{
    KeyDispatcher& keys = shell.keys();
    // All keys are registered under the plans list's name, so the line keys work in that context
    // as well.
    const QString context = plans.definition().name;
    const auto ctrl = Qt::ControlModifier;
    keys.add(context, QKeyCombination(Qt::Key_F1), click(newDebitPlan));
    keys.add(context, QKeyCombination(Qt::Key_F2), click(newCreditPlan));
    const std::pair<Qt::Key, QAction*> bindings[] = {
        {Qt::Key_1, addPlan},   {Qt::Key_2, changePlan}, {Qt::Key_3, deletePlan},         {Qt::Key_4, plans.printAction},
        {Qt::Key_5, addLine},   {Qt::Key_6, changeLine}, {Qt::Key_7, deleteLine},         {Qt::Key_8, lines->printAction},
        {Qt::Key_9, collectPay}};
    // Ctrl+1 to Ctrl+4 are the plan commands, Ctrl+5 to Ctrl+9 the row commands, each going
    // through click.
    for (const auto& [key, action] : bindings)
        keys.add(context, QKeyCombination(ctrl, key), click(action));
}

void InstalmentTab::guarded(const char* tag, const std::function<void()>& command)
{
    // A failing command never escapes into Qt's event loop: the views are refreshed first so that
    // they match the database, then the error is reported with the command's tag.
    try {
        command();
    } catch (const std::exception& e) {
        shell.RefreshViews();
        shell.ReportError(QString::fromLatin1(tag), e);
    }
}

bool InstalmentTab::mayWork() const
{
    return MayAddOrChange(shell.session().currentUser().CariHesap);
}

std::optional<InstalmentPlanRecord> InstalmentTab::currentPlan() const
{
    // No plan in view gives nothing without a database read. Otherwise the plan is read anew on
    // each call, and a deleted plan also gives nothing.
    if (currentPlanId <= 0)
        return std::nullopt;
    return ReadInstalmentPlan(*shell.session().db(), currentPlanId);
}

std::optional<InstalmentLineRecord> InstalmentTab::currentLine() const
{
    const qint64 id = lines->currentId();
    if (id <= 0)
        return std::nullopt;
    return ReadInstalmentLine(*shell.session().db(), id);
}

// --- loading and checking -------------------------------------------------

BoundSql InstalmentTab::loadPlans()
{
    // The plans list calls this as its base query: it records the account loaded, ends any go-to
    // view by hiding "Tümü", and sets the first plan's rows to open in instalment order.
    m_loadedFor = currentAccount(shell);
    lines->layoutState().load(shell.session().ini(), lines->grid(),
                              [this](const QString& text) { shell.ReportError(text); });
    showAll->setEnabled(false);
    showAll->setVisible(false);
    // The rows of the first plan in the order of their instalments.
    m_nextLineOrder = "TaksitNo";
    showPlanTotals();
    shell.UpdateCaption();
    return AccountInstalmentPlans(m_loadedFor);
}

void InstalmentTab::showPlanTotals()
{
    const AccountInstalmentTotals sums = SumAccountInstalmentPlans(*shell.session().db(), m_loadedFor);
    const QString currency = shell.session().settings().ParaBirimi;
    planBorc->setText(sums.borc.toDisplay(currency));
    planAlacak->setText(sums.alacak.toDisplay(currency));
}

void InstalmentTab::planChanged()
{
    // Returning to the held plan moves the list again: that move checks
    // nothing of its own.
    if (m_checking)
        return;
    m_checking = true;
    try {
        qint64 id = plans.currentId();
        // While the session holds a plan that doesn't add up, a move elsewhere is turned back. For
        // example, with plan 7 held, moving to plan 9 selects 7 again, and 7 is checked again
        // instead of 9.
        if (shell.session().InstalmentPlanUnbalanced && unbalancedPlanId > 0 && id != unbalancedPlanId &&
            plans.selectId(unbalancedPlanId))
            id = unbalancedPlanId;
        if (id > 0)
            checkPlan(id);
        else
            emptyPlan();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1qtas_"), e);
    }
    // Any std::exception is caught above, so the flag is always cleared here.
    m_checking = false;
}

void InstalmentTab::showLines(qint64 planId, const char* order, qint64 keepLineId)
{
    ListModel& model = *lines->model();
    model.setDatabase(shell.session().db());
    // "ID" gives an empty order, the query's own; any other name orders the rows by that column.
    model.setQuery(InstalmentPlanLines(planId),
                   ListOrder{qstrcmp(order, "ID") == 0 ? QByteArray() : QByteArray(order)});
    if (keepLineId > 0 && lines->selectId(keepLineId))
        return;
    // Otherwise the first row is selected, and an empty list updates the buttons directly.
    if (model.rowCount() > 0)
        lines->grid()->selectRow(0);
    else
        updateLineButtons();
}

void InstalmentTab::checkPlan(qint64 planId)
{
    Database& db = *shell.session().db();
    const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, planId);
    if (!plan) {
        emptyPlan();
        return;
    }
    // The same plan checked again (after a refresh) stays on its row.
    const qint64 keepLine = planId == currentPlanId ? lines->currentId() : 0;
    const char* order = m_nextLineOrder ? m_nextLineOrder : "ID";
    m_nextLineOrder = nullptr;
    // Set before showLines, whose rows query and report read currentPlanId.
    currentPlanId = planId;
    showLines(planId, order, keepLine);
    // Kept for updateLineButtons, which decides the "Tahsilat/Ödeme" button from these totals and
    // planProblem.
    totals = SumInstalmentPlan(db, planId);
    const InstalmentPlanCheck check = CheckInstalmentPlan(*plan, totals);
    // Each check sets the session flag; unbalancedPlanId records which plan planChanged must hold,
    // or 0 when none.
    shell.session().InstalmentPlanUnbalanced = check.unbalanced;
    unbalancedPlanId = check.unbalanced ? planId : 0;
    planProblem = check.problem;

    const QString currency = shell.session().settings().ParaBirimi;
    lineBorc->setText(totals.borc.toDisplay(currency));
    lineAlacak->setText(totals.alacak.toDisplay(currency));
    lineKalan->setText(totals.kalan().toDisplay(currency));
    paintRed(lineBorc, check.redBox == PlanSide::Borc);
    paintRed(lineAlacak, check.redBox == PlanSide::Alacak);

    goToInvoice->setEnabled(plan->invoicePlan());
    goToInvoice->setIcon(plan->invoicePlan() ? QIcon::fromTheme(QLatin1String(InvoiceIcon)) : QIcon());
    goToInvoice->setToolTip(plan->invoicePlan() ? QStringLiteral("İlgili Fatura Kaydını Göster") : QString());
    // A debit plan is collected, a credit plan paid.
    const QString settledColumn = plan->side() == PlanSide::Borc ? QStringLiteral("Alacak") : QStringLiteral("Borc");
    for (QAction* item : settleItems)
        item->setVisible(item->data().toString() == settledColumn);
    // The plans are not printed while one does not add up.
    plans.printAction->setEnabled(!check.unbalanced);
    showPlanTotals();
    updateLineButtons();
    // Warnings come last, after the totals and buttons already show the checked plan.
    for (const QString& warning : check.warnings)
        Warning(warning, shell.mainWidget());
}

void InstalmentTab::emptyPlan()
{
    currentPlanId = 0;
    m_nextLineOrder = nullptr;
    // No plan in view holds the person.
    shell.session().InstalmentPlanUnbalanced = false;
    unbalancedPlanId = 0;
    planProblem = false;
    totals = InstalmentPlanTotals{};
    // The rows model loses its database, so it no longer reads rows for a plan.
    lines->model()->setDatabase(nullptr);
    for (QLineEdit* box : {lineBorc, lineAlacak, lineKalan}) {
        box->clear();
        paintRed(box, false);
    }
    goToInvoice->setEnabled(false);
    goToInvoice->setIcon(QIcon());
    goToInvoice->setToolTip(QString());
    // With no plan in view nothing blocks printing.
    plans.printAction->setEnabled(true);
    updateLineButtons();
}

void InstalmentTab::updateLineButtons()
{
    std::optional<InstalmentLineRecord> row;
    try {
        // A read failure is reported and the row stays empty, so the buttons are still set.
        row = currentLine();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1qtlas_"), e);
    }
    const CollectPayButton button = InstalmentCollectPayButton(planProblem, totals, row);
    collectPay->setEnabled(button.enabled);
    collectPay->setToolTip(button.hint);
    collectPay->setIcon(button.enabled ? QIcon::fromTheme(QLatin1String(SettleIcon)) : QIcon());
    collectPayItem->setEnabled(button.enabled);
    // The days-left label is empty when no row is selected or the row has no due date.
    dueDays->setText(row && row->vade.isValid()
                         ? QString::number(values::daysUntil(row->vade, shell.session().today()))
                         : QString());
}

// --- plan commands ------------------------------------------------------------

void InstalmentTab::popNewPlanMenu(bool atMouse)
{
    // An account in view, confirmation for a passive account and the right to add are all
    // required; newPlan checks them again because F1 and F2 reach it without this menu.
    if (currentAccount(shell) <= 0 || !ConfirmPassiveAccount(shell) || !mayWork())
        return;
    QPoint at = QCursor::pos();
    // From the tool bar the menu opens under the "Ekle" button; from the popup it opens at the
    // cursor.
    if (!atMouse)
        if (QWidget* button = plans.toolBar->widgetForAction(addPlan))
            at = button->mapToGlobal(QPoint(0, button->height()));
    newPlanMenu->popup(at);
}

void InstalmentTab::newPlan(PlanSide side)
{
    const qint64 cariId = currentAccount(shell);
    if (cariId <= 0 || !mayWork() || !ConfirmPassiveAccount(shell))
        return;
    InstalmentPlanOpening opening;
    opening.mode = InstalmentPlanOpening::New;
    opening.side = side;
    opening.cariId = cariId;
    // The list stands on the new plan, the last of the account.
    if (OpenInstalmentPlan(shell, opening))
        plans.toLastRow();
}

void InstalmentTab::changeCurrentPlan()
{
    const std::optional<InstalmentPlanRecord> plan = currentPlan();
    if (!plan || !mayWork())
        return;
    // A plan that InstalmentPlanSettled reports as settled cannot be changed; the person is only
    // told so.
    if (InstalmentPlanSettled(*shell.session().db(), *plan)) {
        Information(InstalmentPlanText::SettledChange, shell.mainWidget());
        return;
    }
    InstalmentPlanOpening opening;
    opening.mode = InstalmentPlanOpening::Change;
    opening.side = plan->side();
    opening.cariId = plan->cariId;
    opening.planId = plan->id;
    OpenInstalmentPlan(shell, opening);
    // The plan is reselected after the window closes, which checks it again.
    plans.selectId(plan->id);
}

void InstalmentTab::deleteCurrentPlan()
{
    const std::optional<InstalmentPlanRecord> plan = currentPlan();
    if (!plan || !MayDelete(shell.session().currentUser().CariHesap))
        return;
    Database& db = *shell.session().db();
    if (InstalmentPlanSettled(db, *plan)) {
        Information(InstalmentPlanText::SettledDelete, shell.mainWidget());
        return;
    }
    if (!WarningOkCancel(InstalmentPlanText::DeleteQuestion, shell.mainWidget()))
        return;
    // Disabled during the deletion so that it cannot start twice.
    deletePlan->setEnabled(false);
    Session& session = shell.session();
    // The held state is saved so that it can be restored if the posting fails after the lambda has
    // cleared it.
    const bool wasUnbalanced = session.InstalmentPlanUnbalanced;
    const qint64 heldPlan = unbalancedPlanId;
    // The list's query is taken before the deletion so that NearestEarlierListRow can find the row
    // that stood before the deleted plan.
    const BoundSql shown = plans.model()->query();
    try {
        runPosting(db, [&] {
            // The deleted plan holds nobody: the refresh after the commit
            // checks the plan that comes into view in its place.
            if (DeleteInstalmentPlan(db, plan->id, session.today())) {
                session.InstalmentPlanUnbalanced = false;
                unbalancedPlanId = 0;
            }
        });
    } catch (const std::exception& e) {
        // On failure the held plan and the flag are restored as they were, and the button is
        // enabled again.
        session.InstalmentPlanUnbalanced = wasUnbalanced;
        unbalancedPlanId = heldPlan;
        deletePlan->setEnabled(true);
        shell.ReportFailure(QStringLiteral("1tb82c_"), e, shell.mainWidget());
        return;
    }
    plans.selectId(NearestEarlierListRow(db, shown, plan->id));
    showPlanTotals();
    deletePlan->setEnabled(true);
}

void InstalmentTab::showFound(const InstalmentGoTo& found)
{
    ShowAccount(shell, found.cariId);
    // The switch loads a stale tab first; the plan found replaces it.
    shell.showMainTab(Shell::TabCari);
    plans.showSubTab();
    if (!plans.isVisibleTo(shell.mainWidget()))
        return; // the move was refused
    plans.stale = false;
    m_loadedFor = found.cariId;
    m_nextLineOrder = nullptr;
    // The list shows only the plans found, and "Tümü" is offered to return to every plan of the
    // account.
    plans.narrow(found.plans);
    showPlanTotals();
    showAll->setVisible(true);
    showAll->setEnabled(true);
    if (found.lineId)
        lines->selectId(*found.lineId);
    shell.UpdateCaption();
}

void InstalmentTab::showAllPlans()
{
    // An empty list simply reloads. Otherwise the plan and row in view are remembered and selected
    // again after the reload, the row only when its plan is found.
    if (plans.model()->rowCount() == 0) {
        plans.reload();
        return;
    }
    const qint64 planId = currentPlanId;
    const qint64 lineId = lines->currentId();
    plans.reload();
    if (planId > 0 && plans.selectId(planId) && lineId > 0)
        lines->selectId(lineId);
}

// --- row commands ---------------------------------------------------------------

void InstalmentTab::addInstalment()
{
    const qint64 planId = currentPlanId;
    if (planId <= 0 || !mayWork())
        return;
    // True only when the session holds this very plan; the slip then asks no plan-total question.
    const bool held = shell.session().InstalmentPlanUnbalanced && unbalancedPlanId == planId;
    const std::optional<qint64> saved = OpenInstalmentSlip(shell, planId, 0, held);
    // Reselecting the plan reloads its rows, so that the saved row can then be selected.
    plans.selectId(planId);
    if (saved)
        lines->selectId(*saved);
}

void InstalmentTab::changeCurrentLine()
{
    const qint64 planId = currentPlanId;
    const std::optional<InstalmentLineRecord> line = currentLine();
    if (planId <= 0 || !line || !mayWork())
        return;
    // Instalment rows open the slip window, and bank or cash settlement rows open the settlement
    // window in change mode; any other row opens nothing, but the plan and row are still
    // reselected.
    if (line->instalment()) {
        OpenInstalmentSlip(shell, planId, line->id,
                           shell.session().InstalmentPlanUnbalanced && unbalancedPlanId == planId);
    } else if (line->bankSettlement() || line->cashSettlement()) {
        InstalmentSettlementOpening opening;
        opening.change = true;
        // A row with a Borc amount is an outgoing (Cikan) settlement; otherwise it is an incoming
        // (Giren) one in the Alacak column.
        opening.column = line->borc ? QStringLiteral("Borc") : QStringLiteral("Alacak");
        opening.direction = line->borc ? QStringLiteral("Cikan") : QStringLiteral("Giren");
        opening.title = line->tur;
        opening.bank = line->bankSettlement();
        opening.planId = planId;
        opening.lineId = line->id;
        OpenInstalmentSettlement(shell, opening);
    }
    plans.selectId(planId);
    lines->selectId(line->id);
}

void InstalmentTab::deleteCurrentLine()
{
    const qint64 planId = currentPlanId;
    const qint64 lineId = lines->currentId();
    if (planId <= 0 || lineId <= 0 || !MayDelete(shell.session().currentUser().CariHesap))
        return;
    if (!WarningOkCancel(InstalmentTabText::RowDeleteQuestion, shell.mainWidget()))
        return;
    Database& db = *shell.session().db();
    // Taken before the deletion, for finding the row that stood before the deleted one.
    const BoundSql shown = lines->model()->query();
    deleteLine->setEnabled(false);
    try {
        DeleteInstalmentLine(db, lineId, shell.session().today());
    } catch (const std::exception& e) {
        deleteLine->setEnabled(true);
        shell.ReportFailure(QStringLiteral("1tb92c_"), e, shell.mainWidget());
        return;
    }
    // The refresh after the commit checked the plan again; the rows stand
    // on the one before the deleted row.
    plans.selectId(planId);
    // Only when the plan list stayed on this plan; a held plan may have taken its place.
    if (currentPlanId == planId)
        lines->selectId(NearestEarlierListRow(db, shown, lineId));
    deleteLine->setEnabled(true);
}

void InstalmentTab::popSettleMenu(bool atMouse)
{
    if (currentPlanId <= 0 || !mayWork())
        return;
    QPoint at = QCursor::pos();
    if (!atMouse)
        if (QWidget* button = lines->toolBar->widgetForAction(collectPay))
            at = button->mapToGlobal(QPoint(0, button->height()));
    settleMenu->popup(at);
}

void InstalmentTab::settle(const QString& column, const QString& title, const QString& direction, bool bank)
{
    const qint64 planId = currentPlanId;
    if (planId <= 0 || !mayWork())
        return;
    InstalmentSettlementOpening opening;
    opening.column = column;
    opening.title = title;
    opening.direction = direction;
    opening.bank = bank;
    opening.planId = planId;
    // The selected row goes along as the row proposed for settling; 0 when none is selected.
    opening.lineId = lines->currentId();
    const std::optional<qint64> saved = OpenInstalmentSettlement(shell, opening);
    plans.selectId(planId);
    if (saved)
        lines->selectId(*saved);
}

// --- the tab, its go-to and the account list's item ---------------------------

InstalmentTab* FindInstalmentTab(Shell& shell)
{
    ListTab* plans = shell.list(QString::fromLatin1(InstalmentTabName));
    return plans ? tabOf(*plans) : nullptr;
}

namespace {

// Leaving the tab (another sub-tab or main tab) makes it load anew on its
// next entry: a go-to's one plan gives way to every plan of the account.
void reloadOnReentry(Shell& shell, ListTab& plans)
{
    // Every QTabWidget among the list's ancestors, sub-tabs and main tabs alike, marks the list
    // stale when a switch leaves it hidden.
    for (QWidget* w = plans.parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            QObject::connect(tabs, &QTabWidget::currentChanged, &plans, [&shell, &plans] {
                if (!plans.isVisibleTo(shell.mainWidget()))
                    plans.stale = true;
            });
}

void addAccountListItem(Shell& shell, InstalmentTab& tab)
{
    ListTab* accounts = accountList(shell);
    if (!accounts)
        return;
    tab.accountListItem = new QAction(QStringLiteral("Cari'nin Taksit Hesabını Aç"), accounts);
    QObject::connect(tab.accountListItem, &QAction::triggered, accounts, [&shell] { OpenAccountInstalments(shell); });
    // After "Cari'nin Hesabını Aç", the first item.
    const QList<QAction*> items = accounts->popup->actions();
    // Inserted before the second item, so it comes right after the first; with fewer than two
    // items it is appended.
    accounts->popup->insertAction(items.size() > 1 ? items[1] : nullptr, tab.accountListItem);
}

} // namespace

ListTab* InstallInstalmentTab(Shell& shell)
{
    // addList runs planSpec's setup, which creates the tab, so tabOf finds it at once.
    ListTab* plans = shell.addList(Shell::TabCari, planSpec(shell), QStringLiteral("Taksit"));
    InstalmentTab* tab = tabOf(*plans);
    reloadOnReentry(shell, *plans);
    addAccountListItem(shell, *tab);
    return plans;
}

void OpenAccountInstalments(Shell& shell)
{
    InstalmentTab* t = FindInstalmentTab(shell);
    if (!t || currentAccount(shell) <= 0)
        return;
    try {
        // Entering a stale tab loads it; one that is not is loaded here.
        const bool loadsOnEntry = t->plans.stale;
        shell.showMainTab(Shell::TabCari);
        t->plans.showSubTab();
        if (!t->plans.isVisibleTo(shell.mainWidget()))
            return; // the move was refused
        if (!loadsOnEntry)
            t->plans.reload();
        t->plans.stale = false;
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1mi120c_"), e);
    }
}

void GoToInstalment(Shell& shell, std::optional<qint64> fistKod, std::optional<qint64> taksitlerKod, qint64 cariId)
{
    InstalmentTab* t = FindInstalmentTab(shell);
    // A plan that does not add up keeps the tab where it is.
    if (!t || shell.session().InstalmentPlanUnbalanced)
        return;
    try {
        const std::optional<InstalmentGoTo> found =
            FindInstalmentGoTo(*shell.session().db(), fistKod, taksitlerKod, cariId);
        // Nothing found leaves the tab as it is.
        if (!found)
            return;
        t->showFound(*found);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1gti_"), e);
    }
}

} // namespace ferlo
