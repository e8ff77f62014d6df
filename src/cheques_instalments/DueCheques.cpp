/*
 * Turns the stored warning setting into a number of days ahead, then checks whether any waiting
 * paper falls due by that horizon. The horizon date is returned so the start-up warning can show
 * it.
 */
#include "cheques_instalments/DueCheques.h"

#include "store/Database.h"

namespace ferlo {

std::optional<int> DueWarningDays(int n)
{
    switch (n) {
    case 9:
        return std::nullopt;
    case 6:
        return 10;
    case 7:
        return 15;
    case 8:
        return 20;
    default:
        return n;
    }
}

std::optional<QDate> DueChequeWarningDate(Database& db, const QDate& today)
{
    const std::optional<int> days = DueWarningDays(int(db.scalarInt("select UyariKalanGun from CekSenetAyarlar")));
    if (!days)
        return std::nullopt;
    const QDate until = today.addDays(*days);
    Query q = db.query("select Vade from CekSenet where Durum=\"Bekliyor\" and Vade<=:Vade");
    q.bind(":Vade", until);
    // Only whether a row exists matters. The returned date is the horizon, not any paper's due
    // date.
    if (!q.next())
        return std::nullopt;
    return until;
}

} // namespace ferlo
