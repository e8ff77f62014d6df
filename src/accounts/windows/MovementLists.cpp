/*
 * Builds the two list tabs under the "Cari" main tab, the due-date tracking list and the movements
 * list, and gives each its popup actions and key bindings. Both specs start from commonSpec, which
 * sets the same kind and search-field combos, date range, totals and search-key guard;
 * movementSpec and dueSpec then add their columns, base query, filter query and report.
 * InstallMovementLists adds both tabs through the shell, then finds the day counter that the due
 * list's setup created, and only then installs the actions, which need the finished tabs.
 * StatementGoToMovement and DueListSurchargeOpener are process-wide function objects that other
 * code can replace.
 */
#include "accounts/windows/MovementLists.h"

#include "accounts/AccountLedger.h"
#include "accounts/MovementListRules.h"
#include "accounts/windows/StatementOperations.h"
#include "accounts/windows/TForm2.h"
#include "session/Session.h"
#include "store/Values.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListCommands.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <memory>

namespace ferlo {

// A function-local static that starts empty; "İlgili Dekonta Git" checks it before calling, so the
// action does nothing until some other code assigns a target here.
std::function<void(qint64 dataId, qint64 cariId, const QString& unvan)>& StatementGoToMovement()
{
    static std::function<void(qint64, qint64, const QString&)> goTo;
    return goTo;
}

// Returned by reference, so a caller can assign another opener; every later "Vade Farkı Hesapla"
// of the due list then goes through the replacement instead of the calculator.
SurchargeOpener& DueListSurchargeOpener()
{
    static SurchargeOpener open = [](Shell& shell, std::optional<QDate> due, std::optional<Money> amount) {
        OpenSurchargeCalculator(shell, due, amount);
    };
    return open;
}

namespace {

// Indexes into the combos in the order commonSpec lists them: the kind combo first, the
// search-field combo second. Reordering those combos needs this enum reordered too.
enum Combo { ComboKind, ComboField };

// A money column with no width of its own, unlike the text columns that pass one.
ListColumn money(const char* field, const char* caption)
{
    return {field, QString::fromUtf8(caption), ColumnFormat::Money};
}

// The report of either list: the date column, kind, title and amounts,
// with the row count, both sums and their difference under them.
ListReportSpec report(const char* title, const char* heading, const char* dateCaption, const char* dateField)
{
    ListReportSpec r;
    r.title = QString::fromUtf8(title);
    r.heading = QString::fromUtf8(heading);
    // The last value is a relative width: the title column at 2.4 is a little over twice a money
    // column at 1.1, and the date column at 0.9 is the narrowest.
    r.columns = {{QString::fromUtf8(dateCaption), dateField, ColumnFormat::Date, 0.9},
                 {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.3},
                 {QStringLiteral("Ünvan"), "Unvan", ColumnFormat::Text, 2.4},
                 {QStringLiteral("Borç"), "Borc", ColumnFormat::Money, 1.1},
                 {QStringLiteral("Alacak"), "Alacak", ColumnFormat::Money, 1.1}};
    r.sums = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak ="), "Alacak"}};
    r.rowCount = true;
    // Besides the two sums, the report shows the row count and the difference between the debit
    // and credit sums.
    r.difference = true;
    return r;
}

// What both lists share: their filter boxes, totals, pop-up rule and keys
// of the search box.
ListSpec commonSpec(const char* name, const char* section, const QStringList& kinds)
{
    ListSpec definition;
    definition.name = QString::fromLatin1(name);
    definition.gridSection = QString::fromLatin1(section);
    // The kind combo starts on its first entry; the search-field combo starts on
    // MovementListFilter::DefaultField, the same field that the search-key guard below tests for.
    definition.combos = {{kinds, 0, QStringLiteral("İşlem Türü")},
                         {MovementListFilter::fields(), MovementListFilter::DefaultField,
                          QStringLiteral("Arama Alanı")}};
    definition.dates = true;
    definition.firstLastRows = true;
    // The popup menu opens only when ListTab::hasRows says the list has rows.
    definition.popupOpens = ListTab::hasRows;
    definition.totals = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak ="), "Alacak"}};
    definition.totalsDifference = true;
    // Ctrl+T is the list's key for its totals, shown under the list with their difference.
    definition.totalsKey = QKeyCombination(Qt::ControlModifier, Qt::Key_T);
    definition.setup = [](ListTab& list) {
        list.searchBox->setMaxLength(MaxSearchText);
        // Turkish letters as capitals while the title is searched.
        GuardSearchKeys(list.searchBox, [&list] {
            return list.comboBoxes[ComboField]->currentIndex() == MovementListFilter::DefaultField;
        });
    };
    return definition;
}

ListSpec movementSpec(Shell& shell)
{
    ListSpec definition = commonSpec(MovementListName, "CHGrd", MovementListFilter::movementKinds());
    definition.columns = {{"ID", QStringLiteral("İşlem NO"), ColumnFormat::Integer},
                          {"CariID", QStringLiteral("Cari No"), ColumnFormat::Integer},
                          {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                          {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                          {"Tur", QStringLiteral("İşlem Türü"), ColumnFormat::Text, 150},
                          {"Unvan", QStringLiteral("Ünvan"), ColumnFormat::Text, 200},
                          {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 300},
                          money("Borc", "Borç"),
                          money("Alacak", "Alacak"),
                          {"VadeTarihi", QStringLiteral("Vade Tarihi"), ColumnFormat::Date}};
    // LoadMovementList: today's movements.
    definition.base = [&shell] {
        shell.ShowTimedNotification(4000, QStringLiteral("HAREKETLER"),
                                    QStringLiteral("Bu Gün Veya Sizin Belirlediğiniz Tarihler Arasında Yapılan "
                                                   "Parasal Hareketlerin Detaylı Gösterildiği Ekran."));
        // The base query uses the session's date, not the system clock, so both the base list and
        // the filter below agree on what "today" is.
        return MovementsOn(shell.session().today());
    };
    definition.filter = [&shell](const ListFilter& f) -> std::optional<BoundSql> {
        // value() yields a default instead of failing when a combo entry is absent. The session's
        // today is passed so that the filter can fall back to the same day as the base list.
        return FilterMovements(f.combos.value(ComboKind), f.combos.value(ComboField), f.text, f.first, f.last,
                               shell.session().today());
    };
    definition.report = report("HAREKETLER RAPOR", "HAREKETLER", "Tarih", "Tarih");
    return definition;
}

// Must match the position of "VadeTarihi" in dueSpec's columns, where it is placed first; moving
// that column needs this changed.
const int DueColumn = 0; // "Vade Tarihi", the sortable title

QLabel* dayCounterOf(const ListTab& list)
{
    // Finds the label by the object name that dueSpec's setup gives it, so it returns null for any
    // list whose setup has not run.
    return list.findChild<QLabel*>(QStringLiteral("dayCounter"));
}

ListSpec dueSpec(Shell& shell)
{
    ListSpec definition = commonSpec(DueListName, "CVGrd", MovementListFilter::dueKinds());
    definition.columns = {{"VadeTarihi", QStringLiteral("Vade Tarihi"), ColumnFormat::Date},
                          {"ID", QStringLiteral("İşlem NO"), ColumnFormat::Integer},
                          {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                          {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                          {"Tur", QStringLiteral("İşlem Türü"), ColumnFormat::Text, 150},
                          {"Unvan", QStringLiteral("Ünvan"), ColumnFormat::Text, 200},
                          {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 300},
                          money("Borc", "Borç"),
                          money("Alacak", "Alacak")};
    // Turns on the due-date range, whose value reaches FilterDueList as f.due.
    definition.dueDate = true;
    // LoadDueList: every row still under due-date tracking.
    definition.base = [&shell] {
        shell.ShowTimedNotification(4000, QStringLiteral("VADE TAKİBİ"),
                                    QStringLiteral("Bu Pencere Sayesinde Vadesi Gelmemiş,Gelmiş Veya Vadesi geçmiş "
                                                   "Alacak-Vereceklerinizi Takip Edebilirsiniz."));
        return DueList();
    };
    // Unlike the movements filter, this one needs neither the shell nor today's date.
    definition.filter = [](const ListFilter& f) -> std::optional<BoundSql> {
        return FilterDueList(f.combos.value(ComboKind), f.combos.value(ComboField), f.text, f.first, f.last, f.due);
    };
    // Clicking the "Vade Tarihi" column sorts by VadeTarihi, ascending or descending, and each
    // direction shows its own message.
    definition.sorts = {{DueColumn, "VadeTarihi", QStringLiteral("Vade Tarihi KÜÇÜKTEN -> BÜYÜĞE sıralandı."),
                         QStringLiteral("Vade Tarihi BÜYÜKTEN -> KÜÇÜĞE sıralandı.")}};
    definition.report = report("VADE TAKİBİ", "VADE TAKİBİ", "Vade Tarihi", "VadeTarihi");
    // The day counter follows the current row.
    definition.rowChanged = [&shell](ListTab& list) {
        QLabel* dayCounter = dayCounterOf(list);
        const int row = list.currentRow();
        // Returns early when there is no current row or when setup has not yet added the label.
        if (!dayCounter || row < 0)
            return;
        const QDate due = values::dateFromText(list.model()->value(row, "VadeTarihi").toString());
        // The count is what values::daysUntil gives from the session's today to the row's due
        // date; an empty or unreadable due date clears the label instead of showing a number.
        dayCounter->setText(due.isValid() ? QString::number(values::daysUntil(due, shell.session().today())) : QString());
    };
    // The common setup is copied before it is replaced, so the wrapper can run it first; without
    // the copy the search-box length and key guard would be lost.
    const auto setup = definition.setup;
    definition.setup = [setup](ListTab& list) {
        setup(list);
        auto* dayCounter = new QLabel(&list);
        dayCounter->setObjectName(QStringLiteral("dayCounter"));
        dayCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Added to the list's own layout, so the label sits with the list tab and is found again
        // by dayCounterOf.
        list.layout()->addWidget(dayCounter);
        // Rows read anew: no count until a row is current again.
        QObject::connect(list.model(), &QAbstractItemModel::modelReset, dayCounter, &QLabel::clear);
    };
    return definition;
}

// What the row actions need from the current row: its movement id, its account id and title.
struct CurrentRow {
    qint64 id = 0, cariId = 0;
    QString unvan;
};

std::optional<CurrentRow> currentRow(const ListTab& list)
{
    const int row = list.currentRow();
    // No current row gives nullopt, and every action below then does nothing.
    if (row < 0)
        return std::nullopt;
    const ListModel& m = *list.model();
    // The id comes from the model's idAt; the account id from the "CariID" column, where
    // toLongLong gives 0 for an empty value.
    return CurrentRow{m.idAt(row), m.value(row, "CariID").toLongLong(), m.value(row, "Unvan").toString()};
}

// "İlgili Dekonta Git": the statement showing the row.
QAction* addGoToMovement(Shell& shell, ListTab& list, const QString& tag)
{
    return list.addAction(QStringLiteral("İlgili &Dekonta Git"), QStringLiteral("İlgili Dekonta Git"),
                          [&shell, &list, tag] {
                              // Errors are reported under the tag the caller passes, so each list
                              // reports its own tag.
                              try {
                                  const std::optional<CurrentRow> row = currentRow(list);
                                  // Calls the hook only when there is a current row and some code
                                  // has assigned it.
                                  if (row && StatementGoToMovement())
                                      StatementGoToMovement()(row->id, row->cariId, row->unvan);
                              } catch (const std::exception& e) {
                                  shell.ReportError(tag, e);
                              }
                          },
                          false);
}

QAction* addCalculator(Shell& shell, ListTab& list)
{
    return list.addAction(QStringLiteral("Hesap Makinesi"), QStringLiteral("Hesap Makinesi  Ctrl + H"),
                          [&shell] { StartCalculator(shell); }, true, "accessories-calculator");
}

void finishMenu(Shell& shell, ListTab& list, const std::vector<QAction*>& own)
{
    // Both lists rename the shared first/last row actions, with their own & accelerator letters.
    list.firstRowAction->setText(QStringLiteral("İl&k Satıra Git"));
    list.lastRowAction->setText(QStringLiteral("S&on Satıra Git"));
    std::vector<QAction*> items = own;
    // The caller's own actions come first, then print, totals, first and last row and column
    // reset; nullptr entries sit between groups as arrangePopup receives them.
    items.insert(items.end(), {list.printAction, list.totalsAction, nullptr, list.firstRowAction,
                               list.lastRowAction, nullptr, list.resetColumnsAction});
    list.arrangePopup(items);
    GuardColumnReset(shell, list, QStringLiteral("1kls_"));
}

void installMovementActions(Shell& shell, ListTab& list)
{
    QAction* goTo = addGoToMovement(shell, list, QStringLiteral("mi66__"));
    QAction* balance = list.addAction(
        QStringLiteral("Cari Bakiyesini Göster"), QStringLiteral("Cari Bakiyesini Göster   Ctrl + B"),
        [&shell, &list] {
            try {
                const std::optional<CurrentRow> row = currentRow(list);
                if (!row)
                    return;
                // No stored totals for the account means no message; the balance is shown in the
                // settings' currency.
                const std::optional<AccountTotals> totals = ReadAccountTotals(*shell.session().db(), row->cariId);
                if (totals)
                    Information(totals->Bakiye.toDisplay(shell.session().settings().ParaBirimi), shell.mainWidget());
            } catch (const std::exception& e) {
                shell.ReportError(QStringLiteral("1mi28c_"), e);
            }
        },
        false);
    // This only shows Ctrl+B in the menu text; the key itself works through the shell's key
    // dispatcher registered below.
    ShowShortcutInMenu(balance, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_B)));
    QAction* calculator = addCalculator(shell, list);
    finishMenu(shell, list, {goTo, balance, nullptr});
    const QString context = list.definition().name;
    // Keys are added under the list's name as context, so Ctrl+B and Ctrl+H act only in this list
    // and simply trigger the actions.
    shell.keys().add(context, QKeyCombination(Qt::ControlModifier, Qt::Key_B), [balance] { balance->trigger(); });
    shell.keys().add(context, QKeyCombination(Qt::ControlModifier, Qt::Key_H),
                     [calculator] { calculator->trigger(); });
}

void installDueActions(Shell& shell, ListTab& list)
{
    QAction* goTo = addGoToMovement(shell, list, QStringLiteral("mi67__"));
    // The handler needs its own action, which exists only after addAction returns; this shared
    // holder is filled in right after that call.
    auto self = std::make_shared<QAction*>(nullptr);
    QAction* surcharge = list.addAction(
        QStringLiteral("Vade Farkı Hesapla"), QStringLiteral("Vade Farkı Hesapla  Ctrl + V"), [&shell, &list, self] {
        QAction* surcharge = *self;
        // The row's due date and amount; the button waits while it is open.
        std::optional<QDate> due;
        std::optional<Money> amount;
        if (const int row = list.currentRow(); row >= 0) {
            const ListModel& m = *list.model();
            due = values::dateFromText(m.value(row, "VadeTarihi").toString());
            const QVariant borc = m.value(row, "Borc");
            // The debit amount is used when present, otherwise the credit; with both empty, the
            // opener gets no amount.
            const QVariant value = borc.isNull() ? m.value(row, "Alacak") : borc;
            if (!value.isNull())
                amount = Money::fromDouble(value.toDouble());
        }
        // The action stays disabled while the opener runs, so Ctrl+V cannot start a second one; a
        // std::exception is caught before re-enabling, so an error does not leave it disabled.
        surcharge->setEnabled(false);
        try {
            DueListSurchargeOpener()(shell, due, amount);
        } catch (const std::exception& e) {
            shell.ReportError(QStringLiteral("1bb7c"), e);
        }
        surcharge->setEnabled(true);
    }, true, "office-calendar");
    *self = surcharge;
    // The surcharge and calculator actions are taken out of the popup; Ctrl+V and Ctrl+H below
    // still reach them.
    list.popup->removeAction(surcharge);
    QAction* calculator = addCalculator(shell, list);
    list.popup->removeAction(calculator);
    finishMenu(shell, list, {goTo, nullptr});
    // A double click opens the row's account card.
    QObject::connect(list.grid(), &QAbstractItemView::doubleClicked, &list, [&shell, &list] {
        if (const std::optional<CurrentRow> row = currentRow(list))
            OpenAccountCard(shell, row->cariId, 4);
    });
    const QString context = list.definition().name;
    shell.keys().add(context, QKeyCombination(Qt::ControlModifier, Qt::Key_V), [surcharge] { surcharge->trigger(); });
    shell.keys().add(context, QKeyCombination(Qt::ControlModifier, Qt::Key_H),
                     [calculator] { calculator->trigger(); });
}

} // namespace

MovementLists InstallMovementLists(Shell& shell)
{
    MovementLists lists;
    // The spec is built before the tab, and dayCounter is looked up after addList, so it is found
    // only if addList ran the spec's setup.
    lists.due = shell.addList(Shell::TabCari, dueSpec(shell), QStringLiteral("Vade Takibi"));
    lists.movements = shell.addList(Shell::TabCari, movementSpec(shell), QStringLiteral("Hareketler"));
    lists.dayCounter = dayCounterOf(*lists.due);
    // Actions are installed after both tabs exist, since each captures its ListTab by reference.
    installDueActions(shell, *lists.due);
    installMovementActions(shell, *lists.movements);
    return lists;
}

} // namespace ferlo
