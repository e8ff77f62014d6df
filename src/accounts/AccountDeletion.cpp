/*
 * Finds whether rows in ten tables refer to an account, turns the result into a message for the
 * user, and deletes the account only when none does. AccountCensus runs each source's query once
 * and records whether a row came back. AnyLinked and CensusMessage only read that census.
 * DeleteUnusedAccount repeats the census inside its own posting before the delete.
 */
#include "accounts/AccountDeletion.h"

#include "store/Database.h"
#include "store/Posting.h"

namespace ferlo {

const std::vector<CensusSource>& AccountCensusSources()
{
    // Each source carries its own parameter name, because the first four queries use :ID and the
    // rest use :CariID. The labels are padded with spaces as shown to the user.
    static const std::vector<CensusSource> sources = {
        {"Select ID From Fatura where CariID=:ID", ":ID", "Fatura           : "},
        {"Select ID From Irsaliye where CariID=:ID", ":ID", "İrsaliye          : "},
        {"Select ID From Siparis where CariID=:ID", ":ID", "Sipariş           : "},
        {"Select ID From Teklif where CariID=:ID", ":ID", "Teklif             : "},
        {"Select ID From CekSenet where CariID=:CariID", ":CariID", "Çek-Senet    : "},
        {"Select ID From Data where CariID=:CariID", ":CariID", "Cari Hesabı  : "},
        {"Select ID From Taksit where CariID=:CariID", ":CariID", "Taksit            : "},
        {"Select ID From StokData where CariID=:CariID", ":CariID", "Stok Hesabı : "},
        {"Select ID From BankaData where CariID=:CariID", ":CariID", "Banka           : "},
        {"Select ID From KasaData where CariID=:CariID", ":CariID", "Kasa              : "},
    };
    return sources;
}

std::vector<CensusLine> AccountCensus(Database& db, qint64 cariId)
{
    std::vector<CensusLine> census;
    for (const CensusSource& s : AccountCensusSources()) {
        Query q = db.query(s.sql);
        q.bind(s.parameter, cariId);
        // Only the first row is looked at: any returned row with a non-null ID marks the table as
        // linked.
        census.push_back({QString::fromUtf8(s.label), q.next() && !q.isNull("ID")});
    }
    return census;
}

bool AnyLinked(const std::vector<CensusLine>& census)
{
    for (const CensusLine& line : census)
        if (line.linked)
            return true;
    return false;
}

QString CensusMessage(const std::vector<CensusLine>& census)
{
    QString text;
    for (const CensusLine& line : census)
        text += line.label + (line.linked ? QStringLiteral("VAR") : QString()) + QLatin1Char('\r');
    return text + QLatin1Char('\r') + QStringLiteral("Bu Cariye Ait Bulunan Bağlantılı Kayıtlar.");
}

bool DeleteUnusedAccount(Database& db, qint64 cariId)
{
    return runPosting(db, [&] {
        // Counted again inside the transaction that deletes.
        if (AnyLinked(AccountCensus(db, cariId)))
            return false;
        Query q = db.query("DELETE FROM Cari WHERE ID=:ID");
        q.bind(":ID", cariId);
        // True only when exactly one row was deleted; an ID with no card returns false.
        return q.exec() == 1;
    });
}

} // namespace ferlo
