#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace ferlo {

class Database;

// What is told at start when papers fall due.
inline const QString DueChequesMessage = QStringLiteral("Vade Tarihi Gelmiş Çek-Senet Hesabı Var.");

// How many days ahead the due-paper warning looks: the UyariKalanGun index
// of the cheque settings (0..5 that many days, 6 = 10, 7 = 15, 8 = 20, any
// other value that many days), or nothing for 9 (no warning).
std::optional<int> DueWarningDays(int uyariKalanGun);

// The date up to which waiting cheques and notes are due and to be
// announced at start, when any waiting paper falls due by then; nothing
// when there is none or the warning is off.
std::optional<QDate> DueChequeWarningDate(Database& db, const QDate& today);

} // namespace ferlo
