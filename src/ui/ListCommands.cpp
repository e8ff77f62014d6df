/*
 * Shared list commands that act through the Shell on its session's settings file or on a list's
 * widgets. They start a calculator from a configured command line and put the administrator
 * password in front of a column reset. They also tie two checkable menu items to integer keys of
 * the settings file and toggle a header's height to show or hide a search panel. The calculator
 * start and the guarded reset catch exceptions and pass them to Shell::ReportError with a tag.
 */
#include "ui/ListCommands.h"

#include "platform/OutsidePrograms.h"
#include "session/Session.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace ferlo {

void StartCalculator(Shell& shell)
{
    try {
        Session& session = shell.session();
        const QString command = session.ini().ReadSettingStr(QStringLiteral("HSP"), QStringLiteral("Program"), QString());
        const platform::CommandLine line =
            platform::ResolveCommandLine(command, DefaultCalculator, session.programFolder());
        // An empty resolved program is treated like a start that failed, so both cases show the
        // same warning.
        if (line.program.isEmpty() || !session.startDetached(line.program, line.arguments))
            Warning(CalculatorFailed, shell.mainWidget());
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1bb8c"), e);
    }
}

void GuardColumnReset(Shell& shell, ListTab& list, const QString& tag)
{
    QAction* reset = list.resetColumnsAction;
    reset->setText(QStringLiteral("&Kolonları Sıfırla"));
    // Every earlier triggered connection whose receiver is the list is dropped first, so only the
    // guarded reset remains, even when this runs twice.
    QObject::disconnect(reset, &QAction::triggered, &list, nullptr);
    // shell and list are captured by reference and must outlive the connection; using the list as
    // the context object ends the connection when the list is destroyed.
    QObject::connect(reset, &QAction::triggered, &list, [&shell, &list, tag] {
        try {
            if (shell.AskAdministratorPassword())
                list.layoutState().reset(list.grid());
        } catch (const std::exception& e) {
            shell.ReportError(tag, e);
        }
    });
}

ReceiptSwitches AddReceiptSwitches(Shell& shell, QMenu* menu)
{
    const QString section = QStringLiteral("mak");
    auto add = [&shell, menu, section](const QString& caption, const QString& key) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        // section and key are copied into each handler, so every item writes its own key whatever
        // later calls do.
        QObject::connect(item, &QAction::triggered, menu, [&shell, section, key](bool ticked) {
            shell.session().ini().WriteSettingInt(section, key, ticked ? 1 : 0);
        });
        return item;
    };
    ReceiptSwitches switches;
    switches.collection = add(QStringLiteral("Tahsilat Makbuzu Yazdır"), QStringLiteral("tm"));
    switches.payment = add(QStringLiteral("Ödeme Makbuzu Yazdır"), QStringLiteral("om"));
    // The ticks show the file as it is now (another window writes it too).
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&shell, section, switches] {
        const SettingsIni& ini = shell.session().ini();
        switches.collection->setChecked(ini.ReadSettingInt(section, QStringLiteral("tm"), 0) == 1);
        switches.payment->setChecked(ini.ReadSettingInt(section, QStringLiteral("om"), 0) == 1);
    });
    return switches;
}

void ToggleSearchPanel(QWidget& header, const QWidget& toolBar, const QWidget& searchPanel, bool listHasRows)
{
    if (!listHasRows)
        return;
    // Example: with a tool bar 30 high and a panel 40 high, a header of 32 becomes 74, and any
    // other height, 74 included, becomes 32.
    const int hidden = toolBar.height() + 2;
    const int shown = toolBar.height() + searchPanel.height() + 4;
    header.setFixedHeight(header.height() == hidden ? shown : hidden);
}

} // namespace ferlo
