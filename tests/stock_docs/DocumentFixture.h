/*
 * Gives the stock-document tests a prepared company file and the helpers that save and read back
 * documents. DocumentTest::SetUp calls the base SetUp first and then adds each account, stock
 * card, cash box and bank in its own committed posting; the test reads back the new IDs. Tests
 * build lines and a header with line() and header(), then save through saveNew or saveKind, which
 * wrap SaveNewDocument in asOpener. PaymentDouble can be passed in as the document's payment
 * window. The read helpers return a fallback value when no row matches, and snapshot() lets two
 * states of the file be compared as a whole.
 */
#pragma once

// A company file with two accounts, three stock cards, two cash boxes and
// two banks, and the steps of the document openers: a posting opened at the
// save and committed after it, as OpenerPosting does for the window.

#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "stock_docs/Documents.h"
#include "store/Posting.h"
#include "store/Sequences.h"

#include <QStringList>
#include <stdexcept>

namespace ferlo {
// Readable amounts in failure messages.
inline void PrintTo(const Money& m, std::ostream* os)
{
    *os << m.toGroupedText().toStdString();
}
} // namespace ferlo

namespace ferlo::test {

// Parses test literals as Latin-1, so they must be plain ASCII digits. Text that fails to parse
// throws invalid_argument carrying the text, so a typo stops the test instead of quietly becoming
// zero.
inline Money money(const char* text)
{
    Money m;
    if (!Money::parse(QString::fromLatin1(text), &m))
        throw std::invalid_argument(text);
    return m;
}

// Quantity counterpart of money(): it also throws on text that does not parse, so no literal
// silently becomes an empty quantity.
inline Quantity qty(const char* text)
{
    Quantity q;
    if (!Quantity::parse(QString::fromLatin1(text), &q))
        throw std::invalid_argument(text);
    return q;
}

// What a payment window does inside the document's posting: books a cash
// collection (the account row, the cash row, the invoice's Durum), is left
// with "İptal", or fails its booking (its own posting rolls back).
class PaymentDouble : public DocumentPayment {
public:
    // Picks the branch that OpenDocumentPaymentWindow takes on every call.
    enum class Answer { Book, Cancel, Fail };

    PaymentDouble(Database& db, Answer answer, qint64 kasaId = 1) : m_db(db), m_answer(answer), m_kasaId(kasaId) {}

    // Each opening, Cancel included, raises calls and overwrites last, so a test can check that
    // the window opened and what it was asked for. Book commits its own posting and answers
    // "Nakit". Fail books the rows and then throws StoreError inside runPosting, so that posting
    // rolls back, and the error is caught here. Only Fail sets the first field of the result to
    // true.
    DocumentPaymentResult OpenDocumentPaymentWindow(const DocumentPaymentRequest& request) override
    {
        ++calls;
        last = request;
        switch (m_answer) {
        case Answer::Cancel:
            return {false, QString()};
        case Answer::Book:
            runPosting(m_db, [&] { book(request); });
            return {false, QStringLiteral("Nakit")};
        case Answer::Fail:
            try {
                runPosting(m_db, [&] {
                    book(request);
                    throw StoreError(QStringLiteral("ödeme kaydedilemedi"));
                });
            } catch (const StoreError&) {
                return {true, QString()};
            }
        }
        return {};
    }

    int calls = 0;
    DocumentPaymentRequest last;

private:
    // Writes the collection as an account credit in Data and a cash-in row in KasaData, both keyed
    // by the request's code as FistKod. It then marks the invoice with that code as paid in cash.
    // The balances are recomputed last so that they include the two new rows.
    void book(const DocumentPaymentRequest& r)
    {
        Query data = m_db.query("insert into Data (Tarih,Tur,Alacak,CariID,FistKod,KasaKod) "
                                "values ('2025-01-02','Tahsilat Dekontu',:Tutar,:CariID,:FistKod,0)");
        data.bind(":Tutar", r.amount).bind(":CariID", r.cariId).bind(":FistKod", r.code);
        data.exec();
        Query cash = m_db.query("insert into KasaData (Tarih,Tur,Giren,KasaID,CariID,FistKod) "
                                "values ('2025-01-02','Nakit Tahsilat',:Tutar,:KasaID,:CariID,:FistKod)");
        cash.bind(":Tutar", r.amount).bind(":KasaID", m_kasaId).bind(":CariID", r.cariId).bind(":FistKod", r.code);
        cash.exec();
        Query header = m_db.query("update Fatura set Durum='Nakit' where Kod=:Kod");
        header.bind(":Kod", r.code);
        header.exec();
        RecomputeCashBoxBalance(m_db, m_kasaId);
        RecomputeAccountBalance(m_db, r.cariId);
    }

    Database& m_db;
    Answer m_answer;
    qint64 m_kasaId;
};

class DocumentTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first because db() and the new file have to exist before any row
        // is added.
        CompanyFileTest::SetUp();
        // Only accountA gets a CLimit (100); accountB's CLimit is an empty Money.
        accountA = addAccount(QStringLiteral("ALICI A"), money("100"));
        accountB = addAccount(QStringLiteral("ALICI B"), Money());
        // Each card starts with 10 on hand, so a saved document's effect shows as a change from 10
        // in Kalan.
        tea = addStock(QStringLiteral("ÇAY 1000 GR"), money("12.50"), qty("10"));
        sugar = addStock(QStringLiteral("ŞEKER"), money("9.99"), qty("10"));
        salt = addStock(QStringLiteral("TUZ"), money("1"), qty("10"));
        // A new file has one cash box and one bank; one more of each.
        runPosting(db(), [&] {
            db().exec("insert into Kasa (KasaAdi) values ('ŞUBE')");
            db().exec("insert into Banka (HesapAdi) values ('BANKA 2')");
        });
        // IDs increase on insert, so the minimum is the box or bank the new file came with and the
        // maximum is the one just added.
        box1 = count("select min(ID) from Kasa");
        box2 = count("select max(ID) from Kasa");
        bank1 = count("select min(ID) from Banka");
        bank2 = count("select max(ID) from Banka");
    }

    qint64 addAccount(const QString& unvan, Money limit)
    {
        // lastInsertId is read inside the same posting as the insert, so it belongs to this Cari
        // row.
        return runPosting(db(), [&] {
            Query q = db().query("insert into Cari (Unvan,Hesap,CLimit) values (:Unvan,'Aktif',:CLimit)");
            q.bind(":Unvan", unvan).bind(":CLimit", limit);
            q.exec();
            return db().lastInsertId();
        });
    }

    // A card with `kalan` on hand, as earlier stock-ins left it.
    qint64 addStock(const QString& name, Money price, Quantity kalan)
    {
        return runPosting(db(), [&] {
            // Giren and Kalan both take the given amount and Cikan is 0, so Giren − Cikan = Kalan
            // holds on the new card.
            Query q = db().query("insert into Stok (StokAdi,SatisFiyati,Birim,Giren,Cikan,Kalan) "
                                 "values (:StokAdi,:Fiyat,'Adet',:Kalan,0,:Kalan)");
            q.bind(":StokAdi", name).bind(":Fiyat", price).bind(":Kalan", kalan);
            q.exec();
            return db().lastInsertId();
        });
    }

    // Each line gets the stock ID, "STOK <id>" as its text, unit Adet and VAT 18 with "Dahil".
    // Quantity, price and discount stay optional so a test can leave any of them empty.
    static DocumentLine line(qint64 stokId, std::optional<Quantity> mi, std::optional<Money> bif,
                             std::optional<Quantity> in = std::nullopt)
    {
        DocumentLine l;
        l.sn = stokId;
        l.ac = QStringLiteral("STOK %1").arg(stokId);
        l.mi = mi;
        l.bi = QStringLiteral("Adet");
        l.bif = bif;
        l.in = in;
        l.k = 18;
        l.kd = QStringLiteral("Dahil");
        return l;
    }

    // Tea 2 × 12.50 less 10 % (22.50) and sugar 1 × 9.99 less 15 % (8.49):
    // 30.99 in all.
    std::vector<DocumentLine> twoLines() const
    {
        return {line(tea, qty("2"), money("12.50"), qty("10")), line(sugar, qty("1"), money("9.99"), qty("15"))};
    }

    DocumentHeader header(std::optional<qint64> cariId) const
    {
        DocumentHeader h;
        h.tarih = QDate(2025, 1, 2);
        h.saat = QTime(10, 30, 5);
        h.cariId = cariId;
        // accountA gets "ALICI A", any other ID gets "ALICI B", and no account gets an empty
        // title.
        h.unvan = cariId == accountA ? QStringLiteral("ALICI A") : cariId ? QStringLiteral("ALICI B") : QString();
        h.accountDescription = QStringLiteral("  cari açıklaması  ");
        h.description = QStringLiteral(" belge açıklaması ");
        return h;
    }

    qint64 nextCode() { return nextNumber(db(), Sequence::Fist); }

    DocumentSaveServices services(DocumentPayment* payment = nullptr, bool paymentOnSave = true)
    {
        DocumentSaveServices s;
        // Every risk question raises riskQuestions and returns riskAnswer. A test sets riskAnswer
        // before saving and checks the count afterwards.
        s.confirmRisk = [this] {
            ++riskQuestions;
            return riskAnswer;
        };
        s.payment = payment;
        s.paymentOnSave = paymentOnSave;
        // today is fixed one day after the header's date, so results never depend on the clock.
        s.today = QDate(2025, 1, 3);
        return s;
    }

    // The opener: the posting begins at the save, the opener commits after
    // the window; an error rolls it all back and goes on.
    template <class Save>
    decltype(auto) asOpener(Save&& save)
    {
        OpenerPosting posting(db());
        // A void result cannot be stored in auto, so that case runs and commits without returning
        // anything. commit comes after run, so work done inside the save, such as a payment
        // window, is committed with it.
        if constexpr (std::is_void_v<decltype(save())>) {
            posting.run(save);
            posting.commit();
        } else {
            auto result = posting.run(save);
            posting.commit();
            return result;
        }
    }

    DocumentSaveResult saveNew(const DocumentState& state, const DocumentHeader& h,
                               const std::vector<DocumentLine>& lines, DocumentPayment* payment = nullptr)
    {
        return asOpener([&] { return SaveNewDocument(db(), state, h, lines, services(payment)); });
    }

    // A new document of `kind` for `cariId` saved under the next code;
    // returns the code.
    qint64 saveKind(int kind, std::optional<qint64> cariId, const std::vector<DocumentLine>& lines)
    {
        // The state is built with the next Fist number, and its nextCode is returned as the code
        // the document was saved under.
        const DocumentState state = NewDocumentState(kind, nextCode());
        saveNew(state, header(cariId), lines);
        return state.nextCode;
    }

    // The loaded document of code `kod` in `table`.
    LoadedDocument load(DocumentTable table, qint64 kod)
    {
        // The code is first turned into the row ID. A missing document throws, so a test cannot go
        // on with an empty value.
        std::optional<LoadedDocument> doc = LoadDocument(db(), table, DocumentIdOfCode(db(), table, kod));
        if (!doc)
            throw std::runtime_error("no such document");
        return *doc;
    }

    Money accountBalance(qint64 cariId)
    {
        Query q = db().query("select Bakiye from Cari where ID=:ID");
        q.bind(":ID", cariId);
        // A missing account reads as zero Money, the same as a zero balance.
        return q.next() ? q.money("Bakiye") : Money();
    }

    Quantity kalan(qint64 stokId)
    {
        Query q = db().query("select Kalan from Stok where ID=:ID");
        q.bind(":ID", stokId);
        return q.next() ? q.quantity("Kalan") : Quantity();
    }

    QString text(const char* sql, qint64 kod)
    {
        Query q = db().query(sql);
        q.bind(":Kod", kod);
        // "<yok>" is returned when no row matches, so a missing row differs from empty text. Each
        // query given here must bind :Kod.
        return q.next() ? q.text(0) : QStringLiteral("<yok>");
    }

    qint64 countOf(const char* sql, qint64 kod)
    {
        Query q = db().query(sql);
        q.bind(":Kod", kod);
        // -1 means no row came back, which keeps it apart from a count of 0.
        return q.next() ? q.integer(0) : -1;
    }

    Money amountOf(const char* sql, qint64 kod)
    {
        Query q = db().query(sql);
        q.bind(":Kod", kod);
        return q.next() ? q.money(0) : Money();
    }

    Quantity quantityOf(const char* sql, qint64 kod)
    {
        Query q = db().query(sql);
        q.bind(":Kod", kod);
        return q.next() ? q.quantity(0) : Quantity();
    }

    // Every row of the tables a document touches, as text: equal snapshots
    // mean the file holds the same documents.
    QStringList snapshot()
    {
        QStringList out;
        // Each row becomes its table name followed by its column values, joined with '|'. The
        // selects have no order by, so the lists compare in the order the database returns the
        // rows.
        for (const char* table : {"AnaData", "AnaDataSi", "AnaDataTe", "StokData", "Stok", "Data", "Cari", "Fatura",
                                  "Irsaliye", "Siparis", "Teklif", "KasaData", "Kasa", "BankaData", "Banka",
                                  "CekSenet", "Kontrol"}) {
            Query q = db().query(QStringLiteral("select * from %1").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList row{QLatin1String(table)};
                for (int i = 0; i < q.columnCount(); ++i)
                    row << q.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    qint64 accountA = 0, accountB = 0;
    qint64 tea = 0, sugar = 0, salt = 0;
    qint64 box1 = 0, box2 = 0, bank1 = 0, bank2 = 0;
    // true by default, so a save that asks the risk question goes ahead unless a test says no.
    bool riskAnswer = true;
    int riskQuestions = 0;
};

} // namespace ferlo::test
