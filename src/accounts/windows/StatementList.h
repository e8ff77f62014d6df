#pragma once

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace ferlo {

class ListTab;
class Shell;

// The statement list's name (its key context).
inline constexpr const char* AccountStatementName = "Cari/Hesabi";

// "Cari Hesabı": the rows of the current account (the account list's
// current row), a sub-tab of the "Cari" main tab after the account list.
// Also puts "Cari'nin Hesabını &Aç" (F5) into the account list's menu.
ListTab* InstallAccountStatement(Shell& shell);

// The account block of a report over one account's rows: its title,
// phones, tax number and address.
std::vector<std::pair<QString, QString>> AccountReportBlock(Shell& shell, qint64 cariId);

// The statement list; null before it is installed.
ListTab* AccountStatement(Shell& shell);

// True while the statement is the visible list of the main window.
bool AccountStatementShown(Shell& shell);

// "Cari'nin Hesabını &Aç": the statement of the account list's current
// account, loaded anew and brought to the front (nothing for an empty
// account list).
void OpenAccountStatement(Shell& shell);

// One row `dataId` of account `cariId` shown in the statement (the account
// list narrowed to the account); "Bütün Kayıtları Göster" brings the other
// rows back.
void GoToMovement(Shell& shell, qint64 dataId, qint64 cariId, const QString& unvan);

} // namespace ferlo
