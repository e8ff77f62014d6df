/*
 * Books the payment of a document, a Fatura row found by FistKod, inside the caller's transaction.
 * PaymentRefusal checks the chosen places and amounts and returns the first message that applies,
 * and BookPayment throws with it. After that check there are two paths. A cheque or bond adds a
 * waiting CekSenet row and moves the document's due date to the paper's, with no money rows. A
 * cash, bank or split payment writes ledger rows through CashBankLedger, recomputes those
 * balances, clears the due date and adds the balancing account entry. The stock direction decides
 * the side throughout: "Giren" is a purchase and pays out, and anything else collects.
 */
#include "cash_bank/PaymentBooking.h"

#include "accounts/AccountLedger.h"
#include "cheques_instalments/ChequeRecord.h"
#include "session/ErrorReport.h"
#include "store/Database.h"

namespace ferlo {

namespace {

// A purchase ("Giren" stock) pays, anything else collects.
bool paysOut(const QString& stockDirection)
{
    // Compared exactly, so any other text, including an empty one, counts as a collection.
    return stockDirection == QLatin1String("Giren");
}

bool pays(const PaymentBooking& b)
{
    return paysOut(b.stockDirection);
}

bool isPaper(const QString& kind)
{
    return kind == TPaymentKind::Cek || kind == TPaymentKind::Senet;
}

bool isBankOnly(const QString& kind)
{
    return kind == TPaymentKind::KKarti || kind == TPaymentKind::HavaleEft;
}

// Fatura.Durum and Vade of the document; its account entry's due date.
void markDocument(Database& db, const PaymentBooking& b, const std::optional<QDate>& vade)
{
    // Durum receives the payment kind text itself, and every account entry carrying the document's
    // FistKod gets the same due date.
    Query header = db.query("update Fatura set Durum=:Durum,Vade=:Vade where Kod=:Kod");
    header.bind(":Durum", b.kind).bind(":Vade", vade).bind(":Kod", b.fistKod);
    header.exec();
    Query entry = db.query("update Data set VadeTarihi=:VadeTarihi where FistKod=:FistKod");
    entry.bind(":VadeTarihi", vade).bind(":FistKod", b.fistKod);
    entry.exec();
}

void bookPaper(Database& db, const PaymentBooking& b)
{
    Query q = db.query("INSERT INTO CekSenet (Kod,Tarih,Saat,Tur,Vade,GunSayisi,Unvan,Borclu,Aciklama,Tutar,Durum,"
                       "FistKod,CariID) VALUES (:Kod,:Tarih,:Saat,:Tur,:Vade,:GunSayisi,:Unvan,:Borclu,:Aciklama,"
                       ":Tutar,:Durum,:FistKod,:CariID)");
    // Every paper taken for a document has Kod 0: it is found by FistKod.
    q.bind(":Kod", 0).bind(":Tarih", b.tarih).bind(":Saat", b.saat).bind(":Tur", b.chequeKind);
    // GunSayisi is stored as the text of the day count.
    q.bind(":Vade", b.dueDate).bind(":GunSayisi", QString::number(b.dayCount)).bind(":Unvan", b.unvan);
    q.bind(":Borclu", b.drawer.trimmed()).bind(":Aciklama", b.description.trimmed()).bind(":Tutar", b.amount);
    q.bind(":Durum", ChequeState::Bekliyor).bind(":FistKod", b.fistKod).bind(":CariID", b.cariId);
    q.exec();
    // The document's account entry now falls due with the paper; the money
    // moves when the paper is settled.
    markDocument(db, b, b.dueDate);
}

// The cash, bank or split rows of a money payment; returns the place text of
// the account entry and sets which of its KasaKod and BankaKod are 0.
QString bookMoney(Database& db, const PaymentBooking& b, AccountMovement& entry)
{
    // Every ledger row and its kind follow this one direction. A purchase writes Cikan rows with
    // the Ödeme kinds, and a sale writes Giren rows with the Tahsilat kinds.
    const bool out = pays(b);
    const CashDirection direction = out ? CashDirection::Cikan : CashDirection::Giren;
    auto row = [&](const QString& tur, Money amount, qint64 placeId) {
        PlaceMovement m;
        m.tarih = b.tarih;
        m.saat = b.saat;
        m.tur = tur;
        m.aciklama = b.description.trimmed();
        m.direction = direction;
        m.amount = amount;
        m.placeId = placeId;
        m.fistKod = b.fistKod;
        m.cariId = b.cariId;
        return m;
    };

    if (b.kind == TPaymentKind::Nakit) {
        InsertPlaceMovement(db, Ledger::Cash,
                            row(out ? CashMovementKind::NakitOdeme : CashMovementKind::NakitTahsilat, b.amount,
                                b.cashBox.id));
        RecomputeCashBoxBalance(db, b.cashBox.id);
        // KasaKod or BankaKod is set to 0 for each ledger that got a row. The place text is the
        // box name, the bank name, or both joined by '-': a box "A" and a bank "B" give "A-B".
        entry.kasaKod = 0;
        return b.cashBox.name;
    }
    if (isBankOnly(b.kind)) {
        const QString& tur = b.kind == TPaymentKind::KKarti
                                 ? (out ? BankMovementKind::KKartiIleOdeme : BankMovementKind::KKartiIleTahsilat)
                                 : (out ? BankMovementKind::HavaleEftIleOdeme : BankMovementKind::HavaleEftIleTahsilat);
        InsertPlaceMovement(db, Ledger::Bank, row(tur, b.amount, b.bank.id));
        RecomputeBankBalance(db, b.bank.id);
        entry.bankaKod = 0;
        return b.bank.name;
    }
    // The split: one row in each ledger, each naming the other place.
    const QString& tur = out ? PlaceMovementKind::NakitKKartiIleOdeme : PlaceMovementKind::NakitKKartiIleTahsilat;
    PlaceMovement cash = row(tur, b.kasaTutar.value_or(Money()), b.cashBox.id);
    cash.otherPlaceId = b.bank.id;
    InsertPlaceMovement(db, Ledger::Cash, cash);
    RecomputeCashBoxBalance(db, b.cashBox.id);
    PlaceMovement bank = row(tur, b.bankaTutar.value_or(Money()), b.bank.id);
    bank.otherPlaceId = b.cashBox.id;
    InsertPlaceMovement(db, Ledger::Bank, bank);
    RecomputeBankBalance(db, b.bank.id);
    entry.kasaKod = 0;
    entry.bankaKod = 0;
    return b.cashBox.name + QLatin1Char('-') + b.bank.name;
}

} // namespace

std::optional<QString> PaymentRefusal(const PaymentBooking& b)
{
    const QString& k = b.kind;
    if (isBankOnly(k) && !b.bank.chosen())
        return PaymentText::NoBank;
    if (k == TPaymentKind::Nakit && !b.cashBox.chosen())
        return PaymentText::NoCashBox;
    // The checks run in order, and the first match wins. Example with an amount of 100: cash 100
    // and bank 0 give CashIsTotal; cash 60 and bank 30 give PartsBelowTotal; cash -20 and bank 120
    // add up to 100 and give NegativeCash.
    if (k == TPaymentKind::NakitKKarti) {
        const Money cash = b.kasaTutar.value_or(Money());
        const Money bank = b.bankaTutar.value_or(Money());
        if (!b.cashBox.chosen())
            return PaymentText::NoCashBox;
        if (!b.bank.chosen())
            return PaymentText::NoBank;
        if (cash == b.amount)
            return PaymentText::CashIsTotal;
        if (bank == b.amount)
            return PaymentText::BankIsTotal;
        if (cash + bank < b.amount)
            return PaymentText::PartsBelowTotal;
        if (cash + bank > b.amount)
            return PaymentText::PartsAboveTotal;
        if (cash < Money())
            return PaymentText::NegativeCash;
        if (bank < Money())
            return PaymentText::NegativeBank;
    }
    // A kind that matches none of these checks is not refused here; BookPayment rejects it after
    // the refusal check.
    if (isPaper(k) && !b.dueDate)
        return PaymentText::NoDueDate;
    return std::nullopt;
}

void BookPayment(Database& db, const PaymentBooking& b)
{
    // Fails before any write when no transaction is open.
    db.transaction().require("BookPayment");
    if (const std::optional<QString> refusal = PaymentRefusal(b))
        throw PaymentRefused(*refusal);
    if (isPaper(b.kind)) {
        bookPaper(db, b);
        return;
    }
    if (b.kind != TPaymentKind::Nakit && !isBankOnly(b.kind) && b.kind != TPaymentKind::NakitKKarti)
        throw StoreError(QStringLiteral("Bu ödeme türü kaydedilemez: %1").arg(b.kind));

    AccountMovement entry;
    const QString place = bookMoney(db, b, entry);
    // A money payment leaves the document with no due date.
    markDocument(db, b, std::nullopt);

    entry.tarih = b.tarih;
    entry.saat = b.saat;
    entry.tur = pays(b) ? AccountMovementType::OdemeDekontu : AccountMovementType::TahsilatDekontu;
    entry.side = pays(b) ? AccountSide::Borc : AccountSide::Alacak;
    // Takes whatever TextBeforeChar returns for '(' from the trimmed description and adds the
    // place text in parentheses, e.g. " ( A-B )".
    entry.aciklama = TextBeforeChar(QLatin1Char('('), b.description.trimmed()) + QStringLiteral(" ( ") + place
                     + QStringLiteral(" )");
    entry.amount = b.amount;
    entry.cariId = b.cariId;
    entry.fistKod = b.fistKod;
    InsertAccountMovement(db, entry);
    // Runs last, after the entry is in, so the account balance includes it.
    RecomputeAccountBalance(db, b.cariId);
}

QString PaymentChequeKind(const QString& kind, const QString& stockDirection)
{
    const bool out = paysOut(stockDirection);
    if (kind == TPaymentKind::Cek)
        return out ? ChequeKind::CekCikisi : ChequeKind::CekGirisi;
    if (kind == TPaymentKind::Senet)
        return out ? ChequeKind::SenetCikisi : ChequeKind::SenetGirisi;
    // Any kind other than Cek or Senet gives an empty text.
    return QString();
}

} // namespace ferlo
