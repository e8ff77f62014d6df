/*
 * Builds the till's shortcut panel data and sells a pressed shortcut. LoadShortcutGroups adds the
 * HSKisayol table if it is missing and reads every StokGrup row into a group. It then runs one
 * query per group to fill that group's buttons by ascending SiraNo. SellShortcut checks the basket
 * total against the limit, then hands the stock number to EnterStockNumber, the path a typed stock
 * number takes.
 */
#include "quick_sale/ShortcutPanel.h"

#include "store/Database.h"
#include "store/SchemaAdditions.h"

namespace ferlo {

std::vector<ShortcutGroup> LoadShortcutGroups(Database& db)
{
    if (!db.tableExists(QStringLiteral("HSKisayol")))
        EnsureShortcutTable(db);
    std::vector<ShortcutGroup> groups;
    {
        Query q = db.query("select * from StokGrup");
        while (q.next()) {
            ShortcutGroup g;
            g.ID = q.integer("ID");
            g.GrupAdi = q.text("GrupAdi");
            if (!q.isNull("ZeminRenk"))
                g.ZeminRenk = quint32(q.integer("ZeminRenk")) & 0xFFFFFFu;
            g.ButEbat = qint16(q.integer("ButEbat")); // stored as a 16-bit value
            groups.push_back(std::move(g));
        }
    }
    for (ShortcutGroup& g : groups) {
        Query q = db.query("select * from HSKisayol where GrupAdi=:GrupAdi Order By SiraNo ASC");
        q.bind(":GrupAdi", g.GrupAdi);
        while (q.next()) {
            ShortcutButton b;
            b.ID = q.integer("ID");
            b.SiraNo = int(q.integer("SiraNo"));
            b.stokNo = q.integer("stokNo");
            b.StokAdi = q.text("StokAdi");
            b.SatisFiyati = q.money("SatisFiyati");
            b.ResimYolu = q.text("ResimYolu");
            g.buttons.push_back(std::move(b));
        }
    }
    return groups;
}

QString ShortcutPriceCaption(const ShortcutButton& button, const QString& currency)
{
    return QString::number(button.stokNo) + QStringLiteral(" - ") + button.SatisFiyati.toGroupedText() + u' '
           + currency;
}

EntryResult SellShortcut(Database& db, Till& till, qint64 stokNo)
{
    EntryResult r;
    if (BasketTotalOverLimit(till.basket, r.feedback)) {
        r.outcome = EntryOutcome::Refused;
        return r;
    }
    r = EnterStockNumber(db, till, QString::number(stokNo));
    // Reached only when the limit check passed. A refused press returns earlier and leaves the
    // buffer as typed.
    till.keypad.buffer.clear();
    return r;
}

} // namespace ferlo
