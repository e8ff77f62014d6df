/*
 * Decides what changing or deleting a statement row leads to, and deletes plain vouchers and
 * transfers. ReadStatementRow loads the row's link codes, and linksOf turns the filled ones into a
 * bit set. The two Decide functions map exact sets to an action, an optional question text and the
 * code that action works on. DeleteStatementVoucher reads and decides again inside its transaction
 * before deleting and correcting the balances. The remaining functions format the lines of account
 * and instalment collection and payment receipts, each 75 characters wide at the heading and the
 * closing line.
 */
#include "accounts/StatementChangeRules.h"

#include "accounts/AccountLedger.h"
#include "store/Database.h"
#include "store/Posting.h"

namespace ferlo {

namespace {

// The link columns of a row as a set.
enum Link : unsigned {
    // Each bit stands for one filled link column. The Decide functions match whole combinations,
    // not single bits.
    Fist = 1u << 0,
    CekSen = 1u << 1,
    Ciro = 1u << 2,
    Banka = 1u << 3,
    Kasa = 1u << 4,
    Vir = 1u << 5,
};

// Without the partner, a transfer row with no other link comes out as an empty set and is changed
// like a plain voucher. The delete decision includes it so it can choose the transfer question.
unsigned linksOf(const StatementRow& r, bool withPartner)
{
    unsigned set = 0;
    if (r.fistKod)
        set |= Fist;
    if (r.cekSenKod)
        set |= CekSen;
    if (r.ciroCekSenId)
        set |= Ciro;
    if (r.bankaKod)
        set |= Banka;
    if (r.kasaKod)
        set |= Kasa;
    if (withPartner && r.virCariId)
        set |= Vir;
    return set;
}

} // namespace

std::optional<StatementRow> ReadStatementRow(Database& db, qint64 id)
{
    Query q = db.query("select ID,CariID,Tur,Borc,Alacak,Kod,VirCariID,FistKod,CekSenKod,CiroCekSenID,BankaKod,"
                       "KasaKod from Data where ID=:ID");
    q.bind(":ID", id);
    if (!q.next())
        return std::nullopt;
    StatementRow r;
    r.id = q.integer("ID");
    r.cariId = q.integer("CariID");
    r.tur = q.text("Tur");
    r.borc = q.optMoney("Borc");
    r.alacak = q.optMoney("Alacak");
    r.kod = q.optInteger("Kod");
    r.virCariId = q.optInteger("VirCariID");
    r.fistKod = q.optInteger("FistKod");
    r.cekSenKod = q.optInteger("CekSenKod");
    r.ciroCekSenId = q.optInteger("CiroCekSenID");
    r.bankaKod = q.optInteger("BankaKod");
    r.kasaKod = q.optInteger("KasaKod");
    return r;
}

StatementDecision DecideStatementChange(const StatementRow& r)
{
    namespace T = StatementChangeText;
    const qint64 fist = r.fistKod.value_or(0);
    // A combination not listed, such as one that includes Ciro or has both Banka and Kasa without
    // Fist, falls to the default.
    switch (linksOf(r, false)) {
    case Fist:
    case Fist | Banka:
    case Fist | Kasa:
        return {StatementAction::GoToInvoice, T::InvoiceChange, fist};
    case Fist | Banka | Kasa:
        return {StatementAction::SplitPayment, QString(), fist};
    case Fist | CekSen:
        return {StatementAction::GoToDocumentCheque, T::DocumentChequeChange, fist};
    case Banka:
        // The Banka bit is set only when bankaKod holds a value, so the dereference has one. The
        // same holds for Kasa and CekSen below.
        return {StatementAction::ChangeBankMovement, QString(), *r.bankaKod};
    case Kasa:
        return {StatementAction::ChangeCashMovement, QString(), *r.kasaKod};
    case CekSen:
        return {StatementAction::GoToCheque, T::ChequeChange, *r.cekSenKod};
    default:
        return {StatementAction::ChangeVoucher, QString(), r.id};
    }
}

StatementDecision DecideStatementDelete(const StatementRow& r)
{
    namespace T = StatementChangeText;
    const qint64 fist = r.fistKod.value_or(0);
    switch (linksOf(r, true)) {
    case CekSen:
        return {StatementAction::GoToCheque, T::ChequeDelete, *r.cekSenKod};
    case Kasa:
        return {StatementAction::GoToCashMovement, T::CashDelete, *r.kasaKod};
    case Banka:
        return {StatementAction::GoToBankMovement, T::BankDelete, *r.bankaKod};
    case Fist:
        return {StatementAction::GoToInvoice, T::InvoiceDelete, fist};
    case Fist | Banka:
        return {StatementAction::DeleteBankPayment, QString(), fist};
    case Fist | Kasa:
        return {StatementAction::DeleteCashPayment, QString(), fist};
    case Fist | Banka | Kasa:
        return {StatementAction::SplitPayment, T::SplitDelete, fist};
    case Fist | CekSen:
        return {StatementAction::GoToDocumentCheque, T::ChequeDelete, fist};
    default:
        // Every set not listed, including one holding Vir, deletes the row itself. Only the
        // question text depends on the partner.
        return {StatementAction::DeleteVoucher, r.virCariId ? T::TransferDelete : T::VoucherDelete, r.id};
    }
}

int DeleteStatementVoucher(Database& db, qint64 dataId, const QDate& today)
{
    return runPosting(db, [&] {
        // The row as it is now, inside the transaction.
        const std::optional<StatementRow> row = ReadStatementRow(db, dataId);
        // When the row is gone, or its links now lead to another action, 0 is returned and nothing
        // is deleted.
        if (!row || DecideStatementDelete(*row).action != StatementAction::DeleteVoucher)
            return 0;
        int deleted = 0;
        if (row->virCariId) {
            // Both rows of the transfer; a row without a pair code finds none.
            if (!row->kod)
                return 0;
            // Every row with the pair's Kod and a partner goes at once, so both sides of the
            // transfer are removed by one statement.
            Query q = db.query("DELETE FROM Data WHERE Kod=:Kod and VirCariID is not null");
            q.bind(":Kod", *row->kod);
            deleted = q.exec();
        } else {
            Query q = db.query("DELETE FROM Data WHERE ID=:ID");
            q.bind(":ID", row->id);
            deleted = q.exec();
        }
        if (deleted == 0)
            return 0;
        // The row's own account loses the row's amount from its stored
        // totals; the partner is summed again from its ledger.
        const Money borc = row->borc.value_or(Money());
        const Money alacak = row->alacak.value_or(Money());
        // Borc is taken when positive, otherwise Alacak. A row with neither above zero leaves the
        // stored totals unchanged.
        if (borc > Money())
            AddToAccountBalance(db, row->cariId, QStringLiteral("Borc"), -borc);
        else if (alacak > Money())
            AddToAccountBalance(db, row->cariId, QStringLiteral("Alacak"), -alacak);
        if (row->virCariId)
            RecomputeAccountBalance(db, *row->virCariId, today);
        return deleted;
    });
}

ReceiptAccount ReadReceiptAccount(Database& db, qint64 cariId)
{
    Query q = db.query("select Unvan,Bakiye from Cari where ID=:ID");
    q.bind(":ID", cariId);
    ReceiptAccount account;
    // An ID without a card leaves an empty title and the default balance.
    if (q.next()) {
        account.unvan = q.text("Unvan");
        account.bakiye = q.money("Bakiye");
    }
    return account;
}

QString ReceiptHeading(ReceiptKind kind)
{
    const QChar dash = QLatin1Char('-');
    if (kind == ReceiptKind::Collection)
        return QString(27, dash) + QStringLiteral("  TAHSİLAT MAKBUZU  ") + QString(27, dash) + QLatin1Char(' ');
    return QString(28, dash) + QStringLiteral("  ÖDEME MAKBUZU  ") + QString(29, dash) + QLatin1Char(' ');
}

QString ReceiptClosingLine()
{
    return QString(74, QLatin1Char('-')) + QLatin1Char(' ');
}

QString ReceiptAmount(Money amount, const QString& currency)
{
    return amount.toGroupedText() + QLatin1Char(' ') + currency;
}

QString ReceiptDateTime(const QDateTime& at)
{
    // Day first, with a 24-hour time including seconds.
    return at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QStringList AccountReceiptLines(ReceiptKind kind, const AccountReceipt& r)
{
    // Any kind other than Collection prints the payment wording.
    const bool collection = kind == ReceiptKind::Collection;
    return {
        QStringLiteral("FIRMA : ") + r.company,
        ReceiptHeading(kind),
        QStringLiteral("TARIH SAAT...........: ") + ReceiptDateTime(r.printedAt),
        QStringLiteral("CARİ NO..............: ") + QString::number(r.cariId),
        QStringLiteral("CARİ ÜNVAN...........: ") + r.account.unvan,
        (collection ? QStringLiteral("TAHSIL EDILEN MIKTAR : ") : QStringLiteral("ÖDENEN MIKTAR....... : "))
            + ReceiptAmount(r.amount, r.currency),
        QStringLiteral("BAKIYE...............: ") + ReceiptAmount(r.account.bakiye, r.currency),
        (collection ? QStringLiteral("TAHSİL EDEN..........: ") : QStringLiteral("ÖDEME YAPAN..........: "))
            + r.user,
        ReceiptClosingLine(),
    };
}

QStringList InstalmentReceiptLines(ReceiptKind kind, const InstalmentReceipt& r)
{
    // The two receipts pad their labels to different widths.
    struct Labels {
        // Each label is a static UTF-16 literal, converted to QString only when a line is built.
        const char16_t *when, *no, *title, *plan, *amount, *kalan, *bakiye, *user;
    };
    static const Labels collection{
        u"TARIH SAAT..............: ", u"CARİ NO.................: ", u"CARİ ÜNVAN..............: ",
        u"TAHSİLAT YAPILAN TAKSİT.: ", u"TAHSIL EDILEN MIKTAR....: ", u"TAKSİT BAKIYE...........: ",
        u"GENEL BAKIYE............: ", u"TAHSİL EDEN.............: ",
    };
    static const Labels payment{
        u"TARIH SAAT...........: ", u"CARİ NO..............: ", u"CARİ ÜNVAN...........: ",
        u"ÖDEME YAPILAN TAKSİT.: ", u"ÖDENEN MIKTAR....... : ", u"TAKSİT BAKIYE........: ",
        u"GENEL BAKIYE.........: ", u"ÖDEME YAPAN..........: ",
    };
    const Labels& l = kind == ReceiptKind::Collection ? collection : payment;
    const auto label = [](const char16_t* text) { return QString::fromUtf16(text); };
    return {
        QStringLiteral("FIRMA : ") + r.company,
        ReceiptHeading(kind),
        label(l.when) + ReceiptDateTime(r.printedAt),
        label(l.no) + QString::number(r.cariId),
        label(l.title) + r.account.unvan,
        label(l.plan) + QString::number(r.planId) + QStringLiteral(" NOLU TAKSİT."),
        label(l.amount) + ReceiptAmount(r.amount, r.currency),
        label(l.kalan) + ReceiptAmount(r.kalan, r.currency),
        label(l.bakiye) + ReceiptAmount(r.account.bakiye, r.currency),
        label(l.user) + r.user,
        ReceiptClosingLine(),
    };
}

} // namespace ferlo
