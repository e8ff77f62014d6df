/*
 * Shows the debit and credit sums of account groups in a read-only form and opens it from the
 * account list's menu. The constructor fills seven right-aligned boxes from an AccountGroupTotals;
 * MenuItem40Click reads those totals from the session's database and runs the window, reporting
 * any failure instead of showing it.
 */
#include "accounts/windows/AccountTotalsWindow.h"

#include "session/Session.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QFormLayout>
#include <QLineEdit>

namespace ferlo {

AccountTotalsWindow::AccountTotalsWindow(const AccountGroupTotals& t, const SettingsIni* ini, QWidget* parent)
    : GeneralWindow(QStringLiteral("Genel Toplam"), ini, parent)
{
    auto* form = new QFormLayout(page());
    // An absent value leaves its box empty rather than showing 0.
    auto box = [&](const char* caption, const std::optional<Money>& value) {
        auto* edit = new QLineEdit(page());
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        if (value)
            edit->setText(value->toGroupedText());
        form->addRow(QString::fromUtf8(caption), edit);
        return edit;
    };
    Edit6 = box("Aktif Borçlu Toplamı     = ", t.activeBorc);
    Edit7 = box("Aktif Alacaklı Toplamı   = ", t.activeAlacak);
    Edit16 = box("Pasif Borçlu Toplamı     = ", t.passiveBorc);
    Edit17 = box("Pasif Alacaklı Toplamı   = ", t.passiveAlacak);
    Edit18 = box("Genel Borçlu Toplamı   = ", t.allBorc);
    Edit19 = box("Genel Alacaklı Toplamı = ", t.allAlacak);
    Edit20 = box("Toplam Bakiye               = ", t.balance());
    // Money() is the zero compared with, so only a negative balance turns the text red.
    if (t.balance() < Money())
        Edit20->setStyleSheet(QStringLiteral("color: red;"));
}

void MenuItem40Click(Shell& shell)
{
    try {
        // Reading the totals happens inside the try, so a database failure shows an error and no
        // window.
        AccountTotalsWindow window(ReadAccountGroupTotals(*shell.session().db()), &shell.session().ini(),
                                   shell.mainWidget());
        window.run();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1mi40c__"), e);
    }
}

} // namespace ferlo
