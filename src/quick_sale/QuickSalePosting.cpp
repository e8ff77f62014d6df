/*
 * Posts a quick sale and runs what follows it. PostQuickSale writes the sale's invoice lines,
 * stock-out movements, account movements, invoice header and, for paid kinds, the cash and bank
 * rows inside one runPosting call, under a document code taken from the Fist sequence. SellBasket
 * calls PostQuickSale and, only when it succeeds, FinishQuickSale. FinishQuickSale runs the
 * window's AfterSaleSteps callbacks one by one through afterCommit, so a failing step does not
 * stop the next. It also clears the basket and counts the sale.
 */
#include "quick_sale/QuickSalePosting.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "stock_docs/StockLedger.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"

#include <exception>
#include <initializer_list>
#include <stdexcept>

namespace ferlo {

namespace {

bool knownKind(const QString& kind)
{
    // Any other kind throws before the posting starts, so nothing is written.
    return kind == QuickSaleKind::Nakit || kind == QuickSaleKind::KKarti || kind == QuickSaleKind::NakitKKarti
           || kind == QuickSaleKind::Veresiye;
}

// The "Tahsilat Dekontu" of the whole total; the code columns of the money
// side it names are 0.
void insertCollection(Database& db, const char* sql, std::initializer_list<const char*> zeroCodes,
                      const QDate& tarih, const QTime& saat, Money total, qint64 cariId, qint64 kod)
{
    Query q = db.query(sql);
    q.bind(":Tarih", tarih).bind(":Saat", saat).bind(":Tur", AccountMovementType::TahsilatDekontu);
    q.bind(":Alacak", total).bind(":CariID", cariId).bind(":FistKod", kod);
    // Each named code column (KasaKod, BankaKod or both) is bound to 0.
    for (const char* code : zeroCodes)
        q.bind(code, qint64(0));
    q.exec();
    // The customer's credit side grows by the whole total, matching the debit written for every
    // kind.
    AddToAccountBalance(db, cariId, QStringLiteral("Alacak"), total);
}

void insertPlace(Database& db, Ledger ledger, const QString& tur, const QDate& tarih, const QTime& saat,
                 Money amount, qint64 placeId, std::optional<qint64> otherPlaceId, qint64 cariId, qint64 kod)
{
    PlaceMovement m;
    m.tarih = tarih;
    m.saat = saat;
    m.tur = tur;
    // Every place row is money coming in.
    m.direction = CashDirection::Giren;
    m.amount = amount;
    m.placeId = placeId;
    m.otherPlaceId = otherPlaceId;
    m.cariId = cariId;
    m.fistKod = kod;
    InsertPlaceMovement(db, ledger, m);
    if (ledger == Ledger::Cash)
        AddToCashBoxBalance(db, placeId, QStringLiteral("Giren"), amount);
    else
        AddToBankBalance(db, placeId, QStringLiteral("Giren"), amount);
}

} // namespace

PostedQuickSale PostQuickSale(Database& db, const TillBasket& basket, const QuickSaleRequest& r)
{
    if (!knownKind(r.kind))
        throw std::invalid_argument("PostQuickSale: unknown payment kind");
    // The total as the basket's lines give it, never a stale display.
    TillBasket computed = basket;
    // The copy is recomputed, so the total follows the lines even when the basket's shown totals
    // are stale; the basket itself is not changed.
    RecomputeBasketTotals(computed);
    const Money total = computed.genel_toplam.roundedTo2();
    const QDate tarih = r.now.date();
    // Drops the milliseconds: 10:15:30.742 is stored as 10:15:30.
    const QTime saat = r.now.time().addMSecs(-r.now.time().msec());
    const bool credit = r.kind == QuickSaleKind::Veresiye;
    // Only "Veresiye" stores a due date; other kinds store none even when the request carries one.
    const std::optional<QDate> vade = credit ? r.creditDueDate : std::nullopt;

    return runPosting(db, [&] {
        // The code taken here is written back to the sequence only at the end, after every row.
        const qint64 kod = takeNumber(db, Sequence::Fist);
        const QString aciklama = QStringLiteral("[%1 Kodlu] Fatura İşlemi").arg(kod);
        for (const TBasketLine& line : computed.lines) {
            Query q = db.query("INSERT INTO AnaData (Kod,StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,SatisKDV) "
                               "VALUES (:Kod,:StokID,:Miktar,:BirimAdi,:BirimFiyat,:Indirim,:KDV,:SatisKDV)");
            // Each line must carry a quantity and a unit price at this point; a missing discount
            // is stored as 0.
            q.bind(":Kod", kod).bind(":StokID", line.StokNo).bind(":Miktar", *line.Miktar);
            q.bind(":BirimAdi", line.Birim).bind(":BirimFiyat", *line.BirimFiyat);
            q.bind(":Indirim", line.Indirim.value_or(Quantity())).bind(":KDV", line.KdvOrani);
            q.bind(":SatisKDV", line.SatisKdv);
            q.exec();

            StockMovementInput m;
            m.stokId = line.StokNo;
            m.cariId = r.cariId;
            m.tarih = tarih;
            m.saat = saat;
            m.aciklama = aciklama;
            m.fistKod = kod;
            m.fistId = QuickSaleDocumentKind;
            m.miktar = *line.Miktar;
            // Every basket line lowers its stock through an outgoing movement under the same
            // document code.
            PostStockMovement(db, m, TStockDirection::Cikan);
        }

        // Every kind debits the customer the total; paid kinds then credit the same total below,
        // while "Veresiye" leaves only this debit, with its due date.
        Query debit = db.query("insert into Data (Tarih,Saat,Tur,Borc,VadeTarihi,CariID,FistKod) values "
                               "(:Tarih,:Saat,:Tur,:Borc,:VadeTarihi,:CariID,:FistKod)");
        debit.bind(":Tarih", tarih).bind(":Saat", saat).bind(":Tur", AccountMovementType::BorcDekontu);
        debit.bind(":Borc", total).bind(":VadeTarihi", vade).bind(":CariID", r.cariId).bind(":FistKod", kod);
        debit.exec();
        AddToAccountBalance(db, r.cariId, QStringLiteral("Borc"), total);

        Query header = db.query("INSERT INTO Fatura (Kod,Tarih,Saat,Tur,Unvan,Tutar,Durum,Vade,CariID,FistID) VALUES "
                                "(:Kod,:Tarih,:Saat,:Tur,:Unvan,:Tutar,:Durum,:Vade,:CariID,:FistID)");
        header.bind(":Kod", kod).bind(":Tarih", tarih).bind(":Saat", saat).bind(":Tur", QuickSaleDocumentName);
        // Durum stores the payment kind.
        header.bind(":Unvan", r.unvan).bind(":Tutar", total).bind(":Durum", r.kind).bind(":Vade", vade);
        header.bind(":CariID", r.cariId).bind(":FistID", qint64(QuickSaleDocumentKind));
        header.exec();

        if (r.kind == QuickSaleKind::Nakit) {
            insertPlace(db, Ledger::Cash, CashMovementKind::NakitTahsilat, tarih, saat, total, r.kasaId,
                        std::nullopt, r.cariId, kod);
            insertCollection(db,
                             "insert into Data (Tarih,Saat,Tur,Alacak,CariID,FistKod,KasaKod) values "
                             "(:Tarih,:Saat,:Tur,:Alacak,:CariID,:FistKod,:KasaKod)",
                             {":KasaKod"},
                             tarih, saat, total, r.cariId, kod);
        } else if (r.kind == QuickSaleKind::KKarti) {
            insertPlace(db, Ledger::Bank, BankMovementKind::KKartiIleTahsilat, tarih, saat, total, r.bankaId,
                        std::nullopt, r.cariId, kod);
            insertCollection(db,
                             "insert into Data (Tarih,Saat,Tur,Alacak,CariID,FistKod,BankaKod) values "
                             "(:Tarih,:Saat,:Tur,:Alacak,:CariID,:FistKod,:BankaKod)",
                             {":BankaKod"},
                             tarih, saat, total, r.cariId, kod);
        } else if (r.kind == QuickSaleKind::NakitKKarti) {
            // The split posts basket.nakit into the cash box and basket.kkarti into the bank, each
            // row naming the other place; an unset part posts 0, while the collection is still of
            // the whole total.
            const QString& tur = PlaceMovementKind::NakitKKartiIleTahsilat;
            insertPlace(db, Ledger::Cash, tur, tarih, saat, basket.nakit.value_or(Money()), r.kasaId, r.bankaId,
                        r.cariId, kod);
            insertPlace(db, Ledger::Bank, tur, tarih, saat, basket.kkarti.value_or(Money()), r.bankaId, r.kasaId,
                        r.cariId, kod);
            insertCollection(db,
                             "insert into Data (Tarih,Saat,Tur,Alacak,CariID,FistKod,BankaKod,KasaKod) values "
                             "(:Tarih,:Saat,:Tur,:Alacak,:CariID,:FistKod,:BankaKod,:KasaKod)",
                             {":BankaKod", ":KasaKod"},
                             tarih, saat, total, r.cariId, kod);
        }
        writeBackNumber(db, Sequence::Fist, kod);
        return PostedQuickSale{kod, r.kind, total, r.cariId};
    });
}

bool RestartDue(const Till& till)
{
    // Needs strictly more than RestartAfterSales sales; a waiting held sale always postpones the
    // restart.
    return till.saleCounter > RestartAfterSales && till.held.empty();
}

namespace {

// Runs one step after the commit; its failure is reported and the rest go on.
template <class Step>
void afterCommit(const AfterSaleSteps& steps, Step&& step)
{
    // Only std::exception is caught; the message goes to reportError when that is set.
    try {
        step();
    } catch (const std::exception& e) {
        if (steps.reportError)
            steps.reportError(QString::fromUtf8(e.what()));
    }
}

} // namespace

void FinishQuickSale(Till& till, const PostedQuickSale& sale, int receiptSetting, const AfterSaleSteps& steps)
{
    afterCommit(steps, [&] {
        if (steps.showAccount)
            steps.showAccount(sale.cariId);
    });
    afterCommit(steps, [&] {
        if (steps.refreshViews)
            steps.refreshViews();
    });
    afterCommit(steps, [&] {
        // Setting 2 prints only when askPrint is set and returns true.
        const bool print = receiptSetting == 0 || (receiptSetting == 2 && steps.askPrint && steps.askPrint());
        if (print && steps.printReceipt)
            steps.printReceipt(sale);
    });
    // Cleared after the receipt step, so printReceipt still sees the sold basket. The counter
    // rises before the restart check.
    till.basket.clearSale();
    ++till.saleCounter;
    afterCommit(steps, [&] {
        if (RestartDue(till) && steps.restartProgram)
            steps.restartProgram();
    });
}

std::optional<PostedQuickSale> SellBasket(Database& db, Till& till, const QuickSaleRequest& request,
                                          int receiptSetting, const AfterSaleSteps& steps)
{
    PostedQuickSale sale;
    try {
        // A failed posting goes to postingFailed, or to reportError when that is unset;
        // FinishQuickSale is not reached, so the basket stays as it was.
        sale = PostQuickSale(db, till.basket, request);
    } catch (const std::exception& e) {
        if (steps.postingFailed)
            steps.postingFailed(e);
        else if (steps.reportError)
            steps.reportError(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    FinishQuickSale(till, sale, receiptSetting, steps);
    return sale;
}

} // namespace ferlo
