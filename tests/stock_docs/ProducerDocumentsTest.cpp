// Producer receipts and dispatch notes: the rates and totals (under the C
// locale), the rows each of the four kinds writes with the payment window,
// the conversion of a dispatch note into a receipt, change and delete.

#include "DocumentFixture.h"

#include "stock_docs/ProducerDocuments.h"
#include "stock_docs/StockLedger.h"
#include "stock_docs/StockLookup.h"

#include <QLocale>
#include <clocale>

using namespace ferlo;
using namespace ferlo::test;

namespace {

// Producer documents on the shared document fixture, with helpers to save, load, change and
// convert them, and to dump the Mustahsil lines.
class ProducerDocumentsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Rates and amounts must not depend on the system's decimal mark.
        std::setlocale(LC_ALL, "C");
        // QLocale's default is restored in TearDown, so later tests see the system's default
        // again.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        DocumentTest::TearDown();
    }

    // Parses the three texts in the order stopaj, sgk, borsa. Each text given in this file parses,
    // so the optional is read directly.
    static ProducerRates rates(const char* stopaj, const char* sgk, const char* borsa)
    {
        return {*ParseProducerRate(QString::fromLatin1(stopaj)), *ParseProducerRate(QString::fromLatin1(sgk)),
                *ParseProducerRate(QString::fromLatin1(borsa))};
    }

    // 10 × 12,50 and 3 × 291,666: 1.000,00 gross, 969,00 net at the default rates.
    std::vector<DocumentLine> workedLines() const
    {
        // The second line's 874,998 rounds to 875,00, which with tea's 125,00 makes the gross
        // exactly 1.000,00.
        return {line(tea, qty("10"), money("12.50")), line(sugar, qty("3"), money("291.666"))};
    }

    // Saves a new producer document of the given kind for accountA under the next code, inside
    // asOpener, and returns that code. Empty rates mean the defaults 2,0, 1,0 and 0,10.
    qint64 saveProducer(int kind, const std::vector<DocumentLine>& lines, const ProducerRates& r = {},
                        std::optional<QDate> due = std::nullopt, DocumentPayment* payment = nullptr)
    {
        const DocumentState state = NewDocumentState(kind, nextCode());
        DocumentHeader h = header(accountA);
        h.vade = due;
        asOpener([&] { return SaveNewProducerDocument(db(), state, h, lines, r, services(payment)); });
        return state.nextCode;
    }

    LoadedProducerDocument loadProducer(DocumentTable table, qint64 kod)
    {
        // Finds the row by its code, then loads it. A missing document throws, so the test stops
        // at once instead of reading an empty result.
        std::optional<LoadedProducerDocument> doc = LoadProducerDocument(db(), table, DocumentIdOfCode(db(), table, kod));
        if (!doc)
            throw std::runtime_error("no such producer document");
        return *doc;
    }

    // Loads the document, lets edit change its header, lines and rates, and saves it in Change
    // mode. The two flags tell what the window saw changed.
    void change(DocumentTable table, qint64 kod, const std::function<void(DocumentHeader&, std::vector<DocumentLine>&,
                                                                             ProducerRates&)>& edit,
                bool headerChanged, bool linesChanged)
    {
        LoadedProducerDocument doc = loadProducer(table, kod);
        const DocumentState state = ExistingDocumentState(doc.document, table, DocumentWindowMode::Change);
        DocumentHeader h = doc.document.header;
        std::vector<DocumentLine> lines = doc.document.lines;
        edit(h, lines, doc.rates);
        asOpener([&] {
            SaveChangedProducerDocument(db(), state, h, lines, doc.rates, doc.document.loaded, headerChanged,
                                        linesChanged, services());
        });
    }

    // The conversion: the receipt saved from the note's lines under its
    // code, the note marked in the same posting.
    DocumentSaveResult convert(qint64 kod, DocumentPayment* payment = nullptr)
    {
        const LoadedProducerDocument note = loadProducer(DocumentTable::Irsaliye, kod);
        const DocumentState state = ProducerConversionState(note.document);
        DocumentHeader h = note.document.header;
        // The receipt takes the note's header but the conversion's own description.
        h.description = ConversionDescription(Converter::ToInvoice, DocumentTable::Irsaliye, kod);
        return asOpener([&] {
            const DocumentSaveResult r =
                SaveNewProducerDocument(db(), state, h, note.document.lines, note.rates, services(payment));
            // The note is marked only when the receipt was saved as a conversion. The mark happens
            // inside the same asOpener call, so a failing save leaves the note unmarked.
            if (r.conversionSaved)
                MarkProducerNoteConverted(db(), kod);
            return r;
        });
    }

    // Each Mustahsil row becomes one text of its values joined by '|', in ID order, so that two
    // dumps compare row by row.
    QStringList mustahsilRows()
    {
        QStringList out;
        Query q = db().query("select * from Mustahsil order by ID");
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace

TEST_F(ProducerDocumentsTest, RatesParseWithTheCommaWhateverTheLocaleAndShowBack)
{
    // The comma is the decimal mark even under the C locale: "99,9" reads as 99,90 and "0,10" as
    // 0,10.
    EXPECT_EQ(Money::fromParts(2, 0), ParseProducerRate(QStringLiteral("2,0")));
    EXPECT_EQ(Money::fromParts(1, 0), ParseProducerRate(QStringLiteral("1,0")));
    EXPECT_EQ(Money::fromParts(0, 10), ParseProducerRate(QStringLiteral("0,10")));
    EXPECT_EQ(Money::fromParts(99, 90), ParseProducerRate(QStringLiteral("99,9")));
    // Text that is not a number, and the empty text, give no rate.
    EXPECT_FALSE(ParseProducerRate(QStringLiteral("abc")));
    EXPECT_FALSE(ParseProducerRate(QString()));
    EXPECT_EQ(ProducerRates{}, rates("2,0", "1,0", "0,10"));

    // A rate is shown with at least one decimal and no further trailing zeros. 0,10 shows as 0,1,
    // while 0,3747 keeps all four decimals and parses back to the same rate.
    EXPECT_EQ(QStringLiteral("2,0"), ProducerRateText(Money::fromParts(2, 0)));
    EXPECT_EQ(QStringLiteral("0,1"), ProducerRateText(Money::fromParts(0, 10)));
    EXPECT_EQ(QStringLiteral("0,3747"), ProducerRateText(money("0.3747")));
    EXPECT_EQ(money("0.3747"), ParseProducerRate(ProducerRateText(money("0.3747"))));
}

TEST_F(ProducerDocumentsTest, TotalsOfTheWorkedExampleAndTheNetRoundedHalfToEven)
{
    std::vector<DocumentLine> lines = workedLines();
    // From the gross of 1.000: stopaj at 2 % is 20, sgk at 1 % is 10 and borsa at 0,10 % is 1,
    // leaving 969.
    const ProducerTotals t = RecomputeProducerTotals(lines, rates("2,0", "1,0", "0,10"));
    // The recompute also writes each line's total into the lines it was given.
    EXPECT_EQ(money("125.00"), lines[0].t);
    EXPECT_EQ(money("875.00"), lines[1].t) << "874,998 to two decimals";
    EXPECT_EQ(money("1000"), t.toplam);
    EXPECT_EQ(money("20"), t.stopaj);
    EXPECT_EQ(money("10"), t.sgk);
    EXPECT_EQ(money("1"), t.borsa);
    EXPECT_EQ(money("969"), t.genelToplam);
    EXPECT_EQ(QStringLiteral("969,00 ₺"), t.net().toDisplay(QStringLiteral("₺")));

    struct Case {
        const char* name;
        const char* price; // one line of 1
        ProducerRates rates;
        const char* genel;
        const char* net;
    };
    // 100,50 less 0,3747 % leaves 100,1234 at four decimals, which rounds to 100,12. At 0,3731 %
    // it leaves 100,125, a half that goes down to the even 2. At 0,3632 % it leaves 100,135, a
    // half that goes up to the even 4.
    const Case cases[] = {
        {"all rates 0", "1000", rates("0", "0", "0"), "1000", "1000"},
        {"four decimals", "100.50", rates("0,3747", "0", "0"), "100.1234", "100.12"},
        {"an exact half goes to the even neighbour", "100.50", rates("0,3731", "0", "0"), "100.125", "100.12"},
        {"an exact half up to the even neighbour", "100.50", rates("0,3632", "0", "0"), "100.135", "100.14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DocumentLine> one = {line(tea, qty("1"), money(c.price))};
        const ProducerTotals totals = RecomputeProducerTotals(one, c.rates);
        EXPECT_EQ(money(c.genel), totals.genelToplam);
        EXPECT_EQ(money(c.net), totals.net());
    }
}

TEST_F(ProducerDocumentsTest, EachKindWritesItsRows)
{
    struct Case {
        const char* name;
        int kind;
        bool due;
        const char* table;
        const char* stockTur;
        const char* dataTur; // nullptr: no account row
        const char* side;
        const char* durum;
        bool paid; // the payment window is asked
    };
    // Receipts write an account row of the net 969: the receipt on the Alacak side and the return
    // receipt on the Borc side. The dispatch notes write none and wait as Bekliyor. A due date
    // makes the receipt Veresiye and keeps it from the payment window.
    const Case cases[] = {
        {"receipt", 6, false, "Fatura", "Stok Giriş", "Alacak Dekontu", "Alacak", "", true},
        {"receipt with a due date", 6, true, "Fatura", "Stok Giriş", "Alacak Dekontu", "Alacak", "Veresiye", false},
        {"return receipt", 14, false, "Fatura", "Stok Çıkış", "Borç Dekontu", "Borc", "", true},
        {"dispatch note", 20, false, "Irsaliye", "Stok Giriş", nullptr, nullptr, "Bekliyor", false},
        {"return dispatch note", 24, false, "Irsaliye", "Stok Çıkış", nullptr, nullptr, "Bekliyor", false},
    };
    const QDate due(2025, 2, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers Cancel, so the receipts that reach the window keep the empty Durum.
        PaymentDouble payment(db(), PaymentDouble::Answer::Cancel);
        const Quantity teaBefore = kalan(tea);
        const Money balanceBefore = accountBalance(accountA);
        const qint64 code =
            saveProducer(c.kind, workedLines(), ProducerRates{}, c.due ? std::optional(due) : std::nullopt, &payment);

        EXPECT_EQ(code, count("select SonEklenenFistKod from Kontrol"));
        {
            // Each Mustahsil line keeps the rates it was saved with, besides its stock, quantity,
            // unit and price.
            Query q = db().query("select StokID,Miktar,BirimAdi,BirimFiyat,StopajOran,SgkOran,BorsaOran "
                                 "from Mustahsil where Kod=:Kod order by ID");
            q.bind(":Kod", code);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(tea, q.integer("StokID"));
            EXPECT_EQ(qty("10"), q.quantity("Miktar"));
            EXPECT_EQ(money("12.50"), q.money("BirimFiyat"));
            EXPECT_EQ(QStringLiteral("Adet"), q.text("BirimAdi"));
            EXPECT_EQ(money("2"), q.money("StopajOran"));
            EXPECT_EQ(money("1"), q.money("SgkOran"));
            EXPECT_EQ(money("0.10"), q.money("BorsaOran"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(money("291.666"), q.money("BirimFiyat"));
            EXPECT_FALSE(q.next());
        }
        {
            Query q = db().query("select Tur,Aciklama,FistID,CariID from StokData where FistKod=:Kod");
            q.bind(":Kod", code);
            int rows = 0;
            while (q.next()) {
                ++rows;
                EXPECT_EQ(QString::fromUtf8(c.stockTur), q.text("Tur"));
                // The producer save writes its own description shape: a blank after the opening
                // bracket and two before the closing one, unlike the ordinary save.
                EXPECT_EQ(QStringLiteral("[ %1 Kodlu  ] %2 İşlemi").arg(code).arg(QLatin1String(c.table)),
                          q.text("Aciklama"));
                EXPECT_EQ(c.kind, q.integer("FistID"));
                EXPECT_EQ(accountA, q.integer("CariID"));
            }
            EXPECT_EQ(2, rows);
        }
        // Receipts and dispatch notes bring tea's 10 pieces in; the return kinds take them out.
        const bool in = QString::fromUtf8(c.stockTur) == StockMovementType::StokGiris;
        EXPECT_EQ(in ? teaBefore + qty("10") : teaBefore - qty("10"), kalan(tea));

        EXPECT_EQ(c.dataTur ? 1 : 0, countOf("select count(*) from Data where FistKod=:Kod", code));
        if (c.dataTur) {
            Query q = db().query("select * from Data where FistKod=:Kod");
            q.bind(":Kod", code);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(QString::fromUtf8(c.dataTur), q.text("Tur"));
            EXPECT_EQ(money("969"), q.money(c.side));
            EXPECT_EQ(QStringLiteral("cari açıklaması"), q.text("Aciklama"));
            EXPECT_EQ(c.due ? due : QDate(), q.date("VadeTarihi"));
            // A credit of 969 lowers the account's balance, and a debit raises it.
            const Money moved = QLatin1String(c.side) == QLatin1String("Alacak") ? -money("969") : money("969");
            EXPECT_EQ(balanceBefore + moved, accountBalance(accountA));
        }

        Query q = db().query(QStringLiteral("select * from %1 where Kod=:Kod").arg(QLatin1String(c.table)));
        q.bind(":Kod", code);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(DocumentKindName(c.kind), q.text("Tur"));
        EXPECT_EQ(c.kind, q.integer("FistID"));
        EXPECT_EQ(QString::fromUtf8(c.durum), q.text("Durum"));
        EXPECT_EQ(money("969"), q.money("Tutar"));
        EXPECT_EQ(QStringLiteral("belge açıklaması"), q.text("Aciklama"));
        EXPECT_EQ(QStringLiteral("ALICI A"), q.text("Unvan"));

        // Only the receipt and the return receipt without a due date reach the window. The window
        // is named FormMustahsil and is given the net 969 with the document's code.
        EXPECT_EQ(c.paid ? 1 : 0, payment.calls);
        if (c.paid) {
            EXPECT_EQ(QStringLiteral("FormMustahsil"), payment.last.caller);
            EXPECT_EQ(money("969"), payment.last.amount);
            EXPECT_EQ(code, payment.last.code);
        }

        // Reloaded, the three-decimal quantity makes the same amount.
        EXPECT_EQ(money("969"), loadProducer(*documentTableOf(QLatin1String(c.table)), code).document.total);
    }
}

TEST_F(ProducerDocumentsTest, APaymentThatBooksLeavesItsStatusAndOneThatFailsStoresNothing)
{
    PaymentDouble booked(db(), PaymentDouble::Answer::Book);
    const qint64 code = saveProducer(6, workedLines(), {}, std::nullopt, &booked);
    // The booked receipt is part of the snapshot taken next, so the failing save is compared
    // against a file that already holds one.
    EXPECT_EQ(QStringLiteral("Nakit"), text("select Durum from Fatura where Kod=:Kod", code));

    const QStringList before = snapshot();
    const QStringList linesBefore = mustahsilRows();
    PaymentDouble failing(db(), PaymentDouble::Answer::Fail);
    EXPECT_THROW(saveProducer(6, workedLines(), {}, std::nullopt, &failing), DocumentPaymentFailed);
    EXPECT_EQ(before, snapshot());
    // The Mustahsil lines are compared as well, row by row.
    EXPECT_EQ(linesBefore, mustahsilRows());
}

TEST_F(ProducerDocumentsTest, RefusalsWriteNothing)
{
    const QStringList before = snapshot();
    struct Case {
        const char* name;
        std::vector<DocumentLine> lines;
        ProducerRates rates;
        std::optional<qint64> cariId;
        QString message;
    };
    // Three rates of 99,9 % take 299,7 % of the gross, leaving a negative net that is refused. A
    // missing account and an empty line list are refused with the same texts as for ordinary
    // documents.
    const Case cases[] = {
        {"deductions above the amount", workedLines(), rates("99,9", "99,9", "99,9"), accountA, ProducerText::NegativeNet},
        {"no account", workedLines(), {}, std::nullopt, DocumentText::AccountEmpty},
        {"no lines", {}, {}, accountA, DocumentText::NoLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentState state = NewDocumentState(6, nextCode());
        try {
            asOpener([&] { SaveNewProducerDocument(db(), state, header(c.cariId), c.lines, c.rates, services()); });
            ADD_FAILURE() << "saved";
        } catch (const DocumentRefused& refused) {
            EXPECT_EQ(c.message, refused.message());
        }
        // Each case is compared with the one snapshot taken before the loop, so a refusal that
        // wrote something would also break the later cases' checks.
        EXPECT_EQ(before, snapshot());
        // No Mustahsil line exists anywhere in this test, since every save here is refused.
        EXPECT_TRUE(mustahsilRows().isEmpty());
    }
}

TEST_F(ProducerDocumentsTest, ConversionMakesAReceiptOfTheNotesKindWithoutLinesOrStock)
{
    struct Case {
        const char* name;
        int noteKind, receiptKind;
        const char* dataTur;
        const char* side;
    };
    // A dispatch note converts into a receipt that credits the account; a return dispatch note
    // converts into a return receipt that debits it.
    const Case cases[] = {
        {"dispatch note into a receipt", 20, 6, "Alacak Dekontu", "Alacak"},
        {"return dispatch note into a return receipt", 24, 14, "Borç Dekontu", "Borc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 kod = saveProducer(c.noteKind, workedLines());
        // A later document: the conversion must not move the sequence back or on.
        saveProducer(20, {line(salt, qty("1"), money("1"))});
        // The sequence, the Mustahsil lines, tea's Kalan and the note's movements are kept to
        // prove the conversion changes none of them.
        const qint64 sequence = count("select SonEklenenFistKod from Kontrol");
        const QStringList lines = mustahsilRows();
        const Quantity teaBefore = kalan(tea);
        const qint64 movements = countOf("select count(*) from StokData where FistKod=:Kod", kod);

        const DocumentSaveResult result = convert(kod);

        EXPECT_TRUE(result.conversionSaved);
        EXPECT_EQ(sequence, count("select SonEklenenFistKod from Kontrol"));
        EXPECT_EQ(lines, mustahsilRows());
        EXPECT_EQ(teaBefore, kalan(tea));
        EXPECT_EQ(movements, countOf("select count(*) from StokData where FistKod=:Kod", kod));
        {
            // The receipt goes into Fatura under the note's own code, with the receipt kind, the
            // net 969 and the description the conversion built.
            Query q = db().query("select * from Fatura where Kod=:Kod");
            q.bind(":Kod", kod);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(c.receiptKind, q.integer("FistID"));
            EXPECT_EQ(DocumentKindName(c.receiptKind), q.text("Tur"));
            EXPECT_EQ(money("969"), q.money("Tutar"));
            EXPECT_EQ(accountA, q.integer("CariID"));
            EXPECT_EQ(QStringLiteral("[%1 Kodlu İrsaliyeden Aktarıldı]").arg(kod), q.text("Aciklama"));
        }
        EXPECT_EQ(QString::fromUtf8(c.dataTur), text("select Tur from Data where FistKod=:Kod", kod));
        EXPECT_EQ(money("969"), amountOf(c.side == QLatin1String("Alacak")
                                             ? "select Alacak from Data where FistKod=:Kod"
                                             : "select Borc from Data where FistKod=:Kod",
                                         kod));
        // The note itself is marked Faturalı, and its description is rewritten to the conversion
        // text.
        EXPECT_EQ(QStringLiteral("Faturalı"), text("select Durum from Irsaliye where Kod=:Kod", kod));
        EXPECT_EQ(QStringLiteral("[%1 Kodlu  Faturaya Aktarıldı]").arg(kod),
                  text("select Aciklama from Irsaliye where Kod=:Kod", kod));
        // The query counts the note's movements whose description differs from the converted form;
        // zero means every one of them was rewritten.
        EXPECT_EQ(0, countOf("select count(*) from StokData where FistKod=:Kod and Aciklama<>"
                             "'[ ' || :Kod || ' Kodlu  ] Irsaliye İşlemi[Faturaya Aktarıldı]'",
                             kod));

        // A converted note converts no more.
        EXPECT_THROW(convert(kod), DocumentRefused);
    }
}

TEST_F(ProducerDocumentsTest, AConversionWhosePaymentFailsLeavesTheNoteWaiting)
{
    const qint64 kod = saveProducer(20, workedLines());
    const QStringList before = snapshot();
    PaymentDouble failing(db(), PaymentDouble::Answer::Fail);
    // The failing payment throws before the note is marked, and the file is left exactly as the
    // snapshot took it.
    EXPECT_THROW(convert(kod, &failing), DocumentPaymentFailed);
    EXPECT_EQ(before, snapshot());
    EXPECT_EQ(QStringLiteral("Bekliyor"), text("select Durum from Irsaliye where Kod=:Kod", kod));
}

TEST_F(ProducerDocumentsTest, ChangesRewriteWhatChanged)
{
    // Only the description: header and account row, lines and stock untouched.
    {
        const qint64 kod = saveProducer(6, workedLines());
        const QStringList lines = mustahsilRows();
        // For a header-only change, the code's lowest movement ID is checked to be the same
        // afterwards.
        const qint64 firstMove = countOf("select min(ID) from StokData where FistKod=:Kod", kod);
        change(
            DocumentTable::Fatura, kod,
            [](DocumentHeader& h, std::vector<DocumentLine>&, ProducerRates&) { h.description = QStringLiteral("yeni"); },
            true, false);
        EXPECT_EQ(QStringLiteral("yeni"), text("select Aciklama from Fatura where Kod=:Kod", kod));
        EXPECT_EQ(lines, mustahsilRows());
        EXPECT_EQ(firstMove, countOf("select min(ID) from StokData where FistKod=:Kod", kod));
        EXPECT_EQ(money("969"), amountOf("select Tutar from Fatura where Kod=:Kod", kod));
    }
    // A line added (the picker sets both flags): lines, stock, header and account row.
    {
        const qint64 kod = saveProducer(6, workedLines());
        const Quantity saltBefore = kalan(salt);
        change(
            DocumentTable::Fatura, kod,
            [&](DocumentHeader&, std::vector<DocumentLine>& lines, ProducerRates&) {
                // Salt comes in on a receipt line, so its Kalan rises by 2.
                lines.push_back(line(salt, qty("2"), money("50")));
            },
            true, true);
        EXPECT_EQ(3, countOf("select count(*) from Mustahsil where Kod=:Kod", kod));
        EXPECT_EQ(3, countOf("select count(*) from StokData where FistKod=:Kod", kod));
        EXPECT_EQ(saltBefore + qty("2"), kalan(salt));
        // 1.100,00 less 3,1 %: 1.065,90.
        EXPECT_EQ(money("1065.90"), amountOf("select Tutar from Fatura where Kod=:Kod", kod));
        EXPECT_EQ(money("1065.90"), amountOf("select Alacak from Data where FistKod=:Kod", kod));
    }
    // The rates dialog's İptal: both flags, the same rates; everything as it was.
    {
        const qint64 kod = saveProducer(20, workedLines());
        const Quantity teaBefore = kalan(tea);
        // The same lines and rates are saved again with both flags. Tea's Kalan, the two
        // movements, the lines' stopaj of 2 and the total of 969 are all as before.
        change(DocumentTable::Irsaliye, kod, [](DocumentHeader&, std::vector<DocumentLine>&, ProducerRates&) {}, true,
               true);
        EXPECT_EQ(teaBefore, kalan(tea));
        EXPECT_EQ(2, countOf("select count(*) from StokData where FistKod=:Kod", kod));
        EXPECT_EQ(2, countOf("select count(*) from Mustahsil where Kod=:Kod and StopajOran=2", kod));
        EXPECT_EQ(money("969"), amountOf("select Tutar from Irsaliye where Kod=:Kod", kod));
    }
    // A change of a net of four decimals stores it to two, as the new one did.
    {
        // 100,50 at a stopaj of 0,3747 % has the net 100,1234, which is stored as 100,12.
        const qint64 kod = saveProducer(6, {line(tea, qty("1"), money("100.50"))}, rates("0,3747", "0", "0"));
        EXPECT_EQ(money("100.12"), amountOf("select Tutar from Fatura where Kod=:Kod", kod));
        change(
            DocumentTable::Fatura, kod,
            [](DocumentHeader& h, std::vector<DocumentLine>&, ProducerRates&) { h.description = QStringLiteral("x"); },
            true, true);
        // After the change, Tutar and the account row's Alacak both keep 100,12.
        EXPECT_EQ(money("100.12"), amountOf("select Tutar from Fatura where Kod=:Kod", kod));
        EXPECT_EQ(money("100.12"), amountOf("select Alacak from Data where FistKod=:Kod", kod));
    }
}

TEST_F(ProducerDocumentsTest, AChangeOfAnInvoicedNoteIsRefused)
{
    const qint64 kod = saveProducer(20, workedLines());
    // The conversion marks the note, after which any change of it is refused with InvoicedNote and
    // leaves the file as it was.
    convert(kod);
    const QStringList before = snapshot();
    try {
        change(DocumentTable::Irsaliye, kod, [](DocumentHeader&, std::vector<DocumentLine>&, ProducerRates&) {}, true,
               true);
        ADD_FAILURE() << "changed";
    } catch (const DocumentRefused& refused) {
        EXPECT_EQ(DocumentText::InvoicedNote, refused.message());
    }
    EXPECT_EQ(before, snapshot());
}

TEST_F(ProducerDocumentsTest, ADeleteTakesTheExactQuantityBackAndAFailingOneStoresNothing)
{
    const Quantity teaBefore = kalan(tea);
    const Money balanceBefore = accountBalance(accountA);
    // A quantity of 2,5 comes in on a receipt, so tea's Kalan rises by exactly 2,5.
    const qint64 kod = saveProducer(6, {line(tea, qty("2.5"), money("10"))});
    EXPECT_EQ(teaBefore + qty("2.5"), kalan(tea));

    // The header row went meanwhile: the account row already deleted comes back.
    {
        LoadedProducerDocument doc = loadProducer(DocumentTable::Fatura, kod);
        DocumentState state = ExistingDocumentState(doc.document, DocumentTable::Fatura, DocumentWindowMode::Delete);
        // An ID that no header row has makes the delete fail after it has started. StoreError and
        // an unchanged snapshot show that the posting was rolled back.
        state.editedId += 1000;
        const QStringList before = snapshot();
        const QStringList lines = mustahsilRows();
        EXPECT_THROW(asOpener([&] { DeleteProducerDocument(db(), state, doc.document.loaded, QDate(2025, 1, 3)); }),
                     StoreError);
        EXPECT_EQ(before, snapshot());
        EXPECT_EQ(lines, mustahsilRows());
    }

    LoadedProducerDocument doc = loadProducer(DocumentTable::Fatura, kod);
    const DocumentState state = ExistingDocumentState(doc.document, DocumentTable::Fatura, DocumentWindowMode::Delete);
    asOpener([&] { DeleteProducerDocument(db(), state, doc.document.loaded, QDate(2025, 1, 3)); });
    // Everything the save did is undone: tea's Kalan falls back by 2,5, the balance returns, and
    // no Mustahsil, StokData, Data or Fatura row of the code remains.
    EXPECT_EQ(teaBefore, kalan(tea));
    EXPECT_EQ(balanceBefore, accountBalance(accountA));
    EXPECT_EQ(0, countOf("select count(*) from Mustahsil where Kod=:Kod", kod));
    EXPECT_EQ(0, countOf("select count(*) from StokData where FistKod=:Kod", kod));
    EXPECT_EQ(0, countOf("select count(*) from Data where FistKod=:Kod", kod));
    EXPECT_EQ(0, countOf("select count(*) from Fatura where Kod=:Kod", kod));
}

TEST_F(ProducerDocumentsTest, AStockLineTakesTheSalePriceAndRefusesBundlesAndTheLimit)
{
    // A new receipt state with code 1; the lines start empty.
    const DocumentState state = NewDocumentState(6, 1);
    std::vector<DocumentLine> lines;
    FoundStock found = *FindStock(db(), QStringLiteral("StokNo"), QString::number(tea));
    // The first add creates the line at the stock's sale price. Adding the same stock again raises
    // that line's quantity to 2 instead of adding a second line.
    EXPECT_EQ(StockLineOutcome::Added, AddProducerStockLine(db(), state, found, {}, lines).outcome);
    EXPECT_EQ(StockLineOutcome::Raised, AddProducerStockLine(db(), state, found, {}, lines).outcome);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(qty("2"), lines[0].mi);
    EXPECT_EQ(money("12.50"), lines[0].bif);

    FoundStock bundle = found;
    bundle.isCampaign = true;
    // A stock marked as a campaign bundle is refused, and the result says so through its campaign
    // flag.
    const ProducerLineResult refused = AddProducerStockLine(db(), state, bundle, {}, lines);
    EXPECT_TRUE(refused.campaign);
    EXPECT_EQ(StockLineOutcome::Refused, refused.outcome);

    // The total the new line would make passes the limit: the lines stay.
    lines[0].bif = Money::fromUnits(Money::MaxUnits / 3);
    lines[0].mi = qty("1");
    FoundStock costly = *FindStock(db(), QStringLiteral("StokNo"), QString::number(sugar));
    costly.SatisFiyati = Money::fromUnits(Money::MaxUnits / 3 * 2 + 10000000);
    const std::vector<DocumentLine> before = lines;
    EXPECT_EQ(StockLineOutcome::Refused, AddProducerStockLine(db(), state, costly, rates("0", "0", "0"), lines).outcome);
    EXPECT_EQ(before.size(), lines.size());
}
