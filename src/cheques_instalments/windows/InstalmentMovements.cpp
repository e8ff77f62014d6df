/*
 * Builds the "Taksit Hareketler" list tab under "Cari" from a ListSpec, with no code of its own
 * for loading rows. movementsSpec sets the columns, the two filter combos, the totals, the printed
 * report and a base query of today's rows. Its filter lambda hands the filter bar's combos, text
 * and date range to FilterInstalmentMovements together with today's date. Its setup lambda limits
 * and guards the search box and puts its own handler on the reload button, and
 * InstallInstalmentMovements adds the tab, a totals button and the popup order.
 */
#include "cheques_instalments/windows/InstalmentOperations.h"

#include "cheques_instalments/InstalmentMovementRules.h"
#include "session/Session.h"
#include "ui/ListCommands.h"
#include "ui/ListTab.h"
#include "ui/Gradient.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace ferlo {

namespace {

// Indices into definition.combos and list.comboBoxes: ComboKind is the first combo (kinds),
// ComboField the second (search field); reordering the combos without these breaks the filter and
// the search guard.
enum Combo { ComboKind, ComboField };

// A money column built from a UTF-8 caption; unlike the text columns it is given no width.
ListColumn money(const char* field, const char* caption)
{
    return {field, QString::fromUtf8(caption), ColumnFormat::Money};
}

// The report prints five of the grid's columns with relative widths (Ünvan widest at 2.4), sums
// both money columns and counts the rows.
ListReportSpec report()
{
    ListReportSpec r;
    r.title = QStringLiteral("TAKSİT HAREKETLER");
    r.heading = QStringLiteral("TAKSİT HAREKETLER");
    r.columns = {{QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                 {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.3},
                 {QStringLiteral("Ünvan"), "Unvan", ColumnFormat::Text, 2.4},
                 {QStringLiteral("Borç"), "Borc", ColumnFormat::Money, 1.1},
                 {QStringLiteral("Alacak"), "Alacak", ColumnFormat::Money, 1.1}};
    r.sums = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak ="), "Alacak"}};
    r.rowCount = true;
    return r;
}

ListSpec movementsSpec(Shell& shell)
{
    ListSpec definition;
    definition.name = QStringLiteral("TaksitHareketler");
    definition.captionNamesAccount = false;
    definition.gridSection = QStringLiteral("THGrd");
    definition.columns = {{"ID", QStringLiteral("İşlem No"), ColumnFormat::Integer},
                          {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                          {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                          {"Tur", QStringLiteral("İşlem Türü"), ColumnFormat::Text, 150},
                          {"Unvan", QStringLiteral("Ünvan"), ColumnFormat::Text, 350},
                          {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 350},
                          money("Borc", "Borç"),
                          money("Alacak", "Alacak"),
                          {"Vade", QStringLiteral("Vade Tarihi"), ColumnFormat::Date}};
    // The kind combo starts at index 0; the field combo starts at the filter's default field, the
    // same index the search guard tests.
    definition.combos = {{InstalmentMovementFilter::kinds(), 0, QStringLiteral("İşlem Türü")},
                         {InstalmentMovementFilter::fields(), InstalmentMovementFilter::defaultField(),
                          QStringLiteral("Arama Alanı")}};
    definition.dates = true;
    definition.firstLastRows = true;
    // The popup menu opens only while the list has rows.
    definition.popupOpens = ListTab::hasRows;
    definition.totals = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak = "), "Alacak"}};
    definition.totalsKey = QKeyCombination(Qt::ControlModifier, Qt::Key_T);
    definition.report = report();
    // LoadInstalmentMovements: today's rows.
    definition.base = [&shell] { return InstalmentMovementsOn(shell.session().today()); };
    // FilterInstalmentMovements.
    definition.filter = [&shell](const ListFilter& f) -> std::optional<BoundSql> {
        // Today's date goes into the filter along with the bar's values, next to the chosen range
        // f.first to f.last.
        return FilterInstalmentMovements(f.combos.value(ComboKind), f.combos.value(ComboField), f.text, f.first,
                                         f.last, shell.session().today());
    };
    definition.setup = [&shell](ListTab& list) {
        // Typed search text is capped at 100 characters.
        list.searchBox->setMaxLength(100);
        // Turkish letters as capitals while the title is searched.
        GuardSearchKeys(list.searchBox, [&list] {
            // The guard applies only while the field combo stays on its default field.
            return list.comboBoxes[ComboField]->currentIndex() == InstalmentMovementFilter::defaultField();
        });
        // "Yeniden Yükle" leaves a kept search on screen; otherwise today's
        // rows with the filter bar reset.
        QObject::disconnect(list.reloadButton, &QToolButton::clicked, &list, nullptr);
        // This replaces the reload handler removed on the line above, so a click runs only this
        // code.
        QObject::connect(list.reloadButton, &QToolButton::clicked, &list, [&shell, &list] {
            if (list.keepSearch() && list.model()->isOpen())
                return;
            // A failing reload is reported under its own code instead of escaping the Qt slot.
            try {
                list.reload();
            } catch (const std::exception& e) {
                shell.ReportError(QStringLiteral("1thyy_"), e);
            }
        });
    };
    return definition;
}

} // namespace

ListTab* InstallInstalmentMovements(Shell& shell)
{
    // The spec's lambdas hold the shell by reference, so the shell must outlive the tab.
    ListTab* list = shell.addList(Shell::TabCari, movementsSpec(shell), QStringLiteral("Taksit Hareketler"));
    // "Toplam" has a button of its own beside "Yazdır".
    list->toolBar->addAction(list->totalsAction);
    list->firstRowAction->setText(QStringLiteral("İlk Satıra Git"));
    list->lastRowAction->setText(QStringLiteral("Son Satıra Git"));
    list->arrangePopup({list->totalsAction, list->firstRowAction, list->lastRowAction, nullptr,
                        list->resetColumnsAction});
    GuardColumnReset(shell, *list, QStringLiteral("1thkls_"));
    return list;
}

} // namespace ferlo
