/*
 * Reads plan headers (Taksit) and plan rows (Taksitler) into records by ID, and sums a plan's rows
 * and an account's plan headers. The plan sums feed the settled check: a plan counts as settled
 * when the column opposite its side has a nonzero total.
 */
#include "cheques_instalments/InstalmentRecords.h"

#include "store/Database.h"
#include "store/Statement.h"

namespace ferlo {

// Any other Tur, the six settlement kinds included, gives false.
bool isInstalmentKind(const QString& tur)
{
    return tur == InstalmentLineType::BorcDekontu || tur == InstalmentLineType::AlacakDekontu;
}

std::optional<InstalmentPlanRecord> ReadInstalmentPlan(Database& db, qint64 planId)
{
    Query q = db.query("select * from Taksit where ID=:ID");
    q.bind(":ID", planId);
    // A missing ID gives nothing rather than a default record, so callers can tell a plan that is
    // gone.
    if (!q.next())
        return std::nullopt;
    InstalmentPlanRecord p;
    p.id = q.integer("ID");
    p.tarih = q.date("Tarih");
    p.saat = q.time("Saat");
    p.aciklama = q.text("Aciklama");
    p.takSayisi = int(q.integer("TakSayisi"));
    // Both columns stay optional because side() picks Borc whenever this one holds a value, even
    // 0.
    p.borc = q.optMoney("Borc");
    p.alacak = q.optMoney("Alacak");
    p.cariId = q.integer("CariID");
    p.fistKod = q.optInteger("FistKod");
    return p;
}

std::optional<InstalmentLineRecord> ReadInstalmentLine(Database& db, qint64 lineId)
{
    Query q = db.query("select * from Taksitler where ID=:ID");
    q.bind(":ID", lineId);
    if (!q.next())
        return std::nullopt;
    InstalmentLineRecord l;
    l.id = q.integer("ID");
    l.kod = q.optInteger("Kod");
    l.taksitNo = q.optInteger("TaksitNo");
    l.tarih = q.date("Tarih");
    l.saat = q.time("Saat");
    l.tur = q.text("Tur");
    l.aciklama = q.text("Aciklama");
    l.borc = q.optMoney("Borc");
    l.alacak = q.optMoney("Alacak");
    l.vade = q.date("Vade");
    l.cariId = q.integer("CariID");
    l.taksitId = q.integer("TaksitID");
    l.bankaKod = q.optInteger("BankaKod");
    l.kasaKod = q.optInteger("KasaKod");
    return l;
}

InstalmentPlanTotals SumInstalmentPlan(Database& db, qint64 planId)
{
    Query q = db.query("SELECT SUM(Borc)AS TopBorc,SUM(Alacak)AS TopAlacak FROM Taksitler WHERE  TaksitID=:ID");
    q.bind(":ID", planId);
    InstalmentPlanTotals t;
    // SUM over no matching rows, or over only NULLs, gives NULL, so isNull tells whether any row
    // had a value in that column. Example: a Borc plan with instalments 100 and 100 and one 50
    // settlement in Alacak sums to borc 200, alacak 50, kalan 150.
    if (q.next()) {
        t.borcRows = !q.isNull("TopBorc");
        t.alacakRows = !q.isNull("TopAlacak");
        t.borc = q.money("TopBorc");
        t.alacak = q.money("TopAlacak");
    }
    return t;
}

AccountInstalmentTotals SumAccountInstalmentPlans(Database& db, qint64 cariId)
{
    // Sums the headers' plan amounts, not their rows, so settlements do not lower these totals.
    Query q = db.query("SELECT SUM(Borc)AS TopBorc,SUM(Alacak)AS TopAlacak FROM Taksit where CariID=:CariID");
    q.bind(":CariID", cariId);
    AccountInstalmentTotals t;
    if (q.next()) {
        t.borc = q.money("TopBorc");
        t.alacak = q.money("TopAlacak");
    }
    return t;
}

bool InstalmentPlanSettled(Database& db, const InstalmentPlanRecord& plan)
{
    // Example: a Borc plan with a 50 row in Alacak has settled 50 and gives true; with only its
    // instalment rows, Alacak sums to 0 and it gives false.
    return !SumInstalmentPlan(db, plan.id).settled(plan.side()).isZero();
}

} // namespace ferlo
