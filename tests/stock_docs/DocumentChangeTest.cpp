// Changing, deleting and converting saved documents: the refusals by
// Durum, the rows a change rewrites and the stock it takes back, the linked
// rows a delete removes with every balance they touched, the source that a
// delete reopens, and the chains of conversions under one code.

#include "DocumentFixture.h"

using namespace ferlo;
using namespace ferlo::test;

namespace {

// These helpers drive the document functions the way the document window does. Each one loads the
// saved document first, so the state and the old lines it passes are what the file holds.
class DocumentChangeTest : public DocumentTest {
protected:
    // Stores last as the last used document number, so the next saved document takes last + 1:
    // setSequence(14) makes the next code 15.
    void setSequence(qint64 last)
    {
        runPosting(db(), [&] { writeBackNumber(db(), Sequence::Fist, last); });
    }

    // Builds a Change-mode state from the loaded document and passes doc.loaded as the old lines
    // to take back. The two flags choose what SaveChangedDocument rewrites: the header only, the
    // lines too, or nothing when both are false.
    void change(DocumentTable table, qint64 kod, const DocumentHeader& h, const std::vector<DocumentLine>& lines,
                bool headerChanged, bool linesChanged)
    {
        const LoadedDocument doc = load(table, kod);
        const DocumentState state = ExistingDocumentState(doc, table, DocumentWindowMode::Change);
        asOpener([&] {
            SaveChangedDocument(db(), state, h, lines, doc.loaded, headerChanged, linesChanged, services());
        });
    }

    // Deletes through a Delete-mode state built from the freshly loaded document, with a fixed day
    // passed to DeleteDocument.
    void remove(DocumentTable table, qint64 kod)
    {
        const LoadedDocument doc = load(table, kod);
        const DocumentState state = ExistingDocumentState(doc, table, DocumentWindowMode::Delete);
        asOpener([&] { DeleteDocument(db(), state, doc.loaded, QDate(2025, 1, 3)); });
    }

    // What the converter does: the window saves the source's lines under
    // its code, and the source is marked in the same posting.
    DocumentSaveResult convert(DocumentTable source, qint64 kod, int targetKind, DocumentPayment* payment = nullptr)
    {
        const LoadedDocument doc = load(source, kod);
        const DocumentState state = ConversionState(doc, source, targetKind);
        // converterFor throws std::invalid_argument for a source and target pair it does not
        // convert.
        const Converter converter = converterFor(source, targetKind);
        DocumentHeader h = doc.header;
        // The new header's description names the source, e.g. "[40 Kodlu Tekliften Aktarıldı]" for
        // quotation 40.
        h.description = ConversionDescription(converter, source, kod);
        return asOpener([&] {
            const DocumentSaveResult r = SaveNewDocument(db(), state, h, doc.lines, services(payment));
            // The source is marked only when the save reports a stored conversion, so a save that
            // stored nothing leaves the source as it was. A refusal thrown by the mark comes out
            // of the same asOpener call.
            if (r.conversionSaved)
                MarkConvertedSource(db(), converter, source, kod);
            return r;
        });
    }

    QString status(DocumentTable table, qint64 kod)
    {
        // Returns the Durum of the document with code kod, or "<yok>" when no row has that code,
        // so a deleted document differs from one with an empty Durum.
        Query q = db().query(QStringLiteral("select Durum from %1 where Kod=:Kod").arg(documentTableName(table)));
        q.bind(":Kod", kod);
        return q.next() ? q.text(0) : QStringLiteral("<yok>");
    }

    // Sets Durum directly in its own posting, to put a document in a state that refuses or allows
    // a change.
    void setStatus(DocumentTable table, qint64 kod, const QString& durum)
    {
        runPosting(db(), [&] {
            Query q = db().query(QStringLiteral("update %1 set Durum=:Durum where Kod=:Kod").arg(documentTableName(table)));
            q.bind(":Durum", durum).bind(":Kod", kod);
            q.exec();
        });
    }
};

} // namespace

// nullopt means allowed. A cash or instalment invoice refuses a change but may still be deleted.
// An invoiced dispatch note, a dispatched order and a converted quotation refuse both. An empty
// Durum, Veresiye, Bekliyor and "-" allow both.
TEST(DocumentRefusalTest, ChangeAndDeleteAreRefusedByTableAndDurum)
{
    struct Case {
        DocumentTable table;
        const char* durum;
        std::optional<QString> change, remove;
    };
    const std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {DocumentTable::Fatura, "", none, none},
        {DocumentTable::Fatura, "Veresiye", none, none},
        {DocumentTable::Fatura, "Nakit", DocumentText::PaidInvoice, none},
        {DocumentTable::Fatura, "Taksit", DocumentText::PaidInvoice, none},
        {DocumentTable::Irsaliye, "Bekliyor", none, none},
        {DocumentTable::Irsaliye, "-", none, none},
        {DocumentTable::Irsaliye, "Faturalı", DocumentText::InvoicedNote, DocumentText::InvoicedNote},
        {DocumentTable::Siparis, "Bekliyor", none, none},
        {DocumentTable::Siparis, "Sevk", DocumentText::ConvertedDocument, DocumentText::ConvertedDocument},
        {DocumentTable::Teklif, "Siparişte", DocumentText::ConvertedDocument, DocumentText::ConvertedDocument},
        {DocumentTable::Teklif, "Faturalı", DocumentText::ConvertedDocument, DocumentText::ConvertedDocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((documentTableName(c.table) + QLatin1Char(' ') + QString::fromUtf8(c.durum)).toStdString());
        EXPECT_EQ(c.change, DocumentChangeRefusal(c.table, QString::fromUtf8(c.durum)));
        EXPECT_EQ(c.remove, DocumentDeleteRefusal(c.table, QString::fromUtf8(c.durum)));
    }
    EXPECT_EQ(QStringLiteral("Tahsilat/Ödeme İşlemi Yapılan Faturalarda Değişiklik Yapılamaz."), DocumentText::PaidInvoice);
    EXPECT_EQ(QStringLiteral("Kayıt Faturalandırılmış. Değişim Yapılamaz."), DocumentText::InvoicedNote);
    EXPECT_EQ(QStringLiteral("Kayıt Aktarılmış. Değişim Yapılamaz."), DocumentText::ConvertedDocument);
}

TEST_F(DocumentChangeTest, ARefusedOrUnchangedDocumentWritesNothing)
{
    const qint64 invoice = saveKind(2, accountA, twoLines());
    const qint64 note = saveKind(18, accountA, twoLines());
    setStatus(DocumentTable::Fatura, invoice, QStringLiteral("Nakit"));
    setStatus(DocumentTable::Irsaliye, note, QStringLiteral("Faturalı"));
    const QStringList before = snapshot();
    std::vector<DocumentLine> more = twoLines();
    more[0].mi = qty("5");

    // A paid invoice refuses the change with its own message, even with both flags set and a new
    // account and quantity.
    try {
        change(DocumentTable::Fatura, invoice, header(accountB), more, true, true);
        ADD_FAILURE() << "a paid invoice was changed";
    } catch (const DocumentRefused& refused) {
        EXPECT_EQ(DocumentText::PaidInvoice, refused.message());
    }
    EXPECT_THROW(change(DocumentTable::Irsaliye, note, header(accountA), more, true, true), DocumentRefused);
    EXPECT_THROW(remove(DocumentTable::Irsaliye, note), DocumentRefused);

    setStatus(DocumentTable::Fatura, invoice, DocumentStatus::Veresiye);
    const QStringList veresiye = snapshot();
    change(DocumentTable::Fatura, invoice, header(accountB), more, false, false);
    EXPECT_EQ(veresiye, snapshot()) << "neither flag set: nothing written";
    // Putting back Nakit brings back the first snapshot, which shows the two refusals and the
    // change with no flags left no trace.
    setStatus(DocumentTable::Fatura, invoice, QStringLiteral("Nakit"));
    EXPECT_EQ(before, snapshot());
}

TEST_F(DocumentChangeTest, ChangingTheAccountMovesTheRowAndRecomputesBothAccounts)
{
    const qint64 code = saveKind(2, accountA, twoLines());
    EXPECT_EQ(money("30.99"), accountBalance(accountA));
    DocumentHeader h = load(DocumentTable::Fatura, code).header;
    h.cariId = accountB;
    h.unvan = QStringLiteral("ALICI B");
    h.vade = QDate(2025, 3, 1);

    // A header-only change moves the Data row from account A to B with the new due date. Both
    // balances are recomputed, A to zero and B to 30,99. The header takes the new name and
    // account, Durum stays Veresiye, and the two stock movements are kept.
    change(DocumentTable::Fatura, code, h, twoLines(), true, false);

    EXPECT_EQ(Money(), accountBalance(accountA));
    EXPECT_EQ(money("30.99"), accountBalance(accountB));
    EXPECT_EQ(accountB, countOf("select CariID from Data where FistKod=:Kod", code));
    EXPECT_EQ(QStringLiteral("2025-03-01"), text("select VadeTarihi from Data where FistKod=:Kod", code));
    EXPECT_EQ(QStringLiteral("ALICI B"), text("select Unvan from Fatura where Kod=:Kod", code));
    EXPECT_EQ(accountB, countOf("select CariID from Fatura where Kod=:Kod", code));
    EXPECT_EQ(DocumentStatus::Veresiye, status(DocumentTable::Fatura, code));
    EXPECT_EQ(2, countOf("select count(*) from StokData where FistKod=:Kod", code)) << "the lines were not rewritten";
}

TEST_F(DocumentChangeTest, ChangedLinesTakeTheLoadedStockBackAndPostTheNew)
{
    struct Case {
        const char* name;
        int kind;
        const char* from;
        const char* to;
        int sign; // how the lines move tea's Kalan
    };
    const Case cases[] = {
        {"sales invoice 2 → 3", 2, "2", "3", -1},
        {"sales invoice 2.5 → 1", 2, "2.5", "1", -1},
        {"purchase dispatch note 2.5 → 4", 17, "2.5", "4", 1},
        {"sales proforma 2 → 5 moves no stock", 10, "2", "5", 0},
    };
    // All cases run in one file, so start is read fresh for each one. Worked: a sales invoice of 2
    // takes Kalan to start - 2. Changed to 3, the 2 come back and 3 go out, leaving start - 3. A
    // purchase note of 2,5 changed to 4 leaves start + 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentTable table = documentKind(c.kind)->table;
        const Quantity start = kalan(tea);
        const qint64 code = saveKind(c.kind, accountA, {line(tea, qty(c.from), money("12.50"))});
        const Quantity to = qty(c.to);

        change(table, code, header(accountA), {line(tea, to, money("12.50"))}, true, true);

        const Quantity moved = c.sign < 0 ? -to : c.sign > 0 ? to : Quantity();
        EXPECT_EQ(start + moved, kalan(tea)) << "the old quantity came back exactly";
        // A proforma writes no stock movement. The others keep exactly one movement, which carries
        // the new quantity in Cikan for an outgoing line or in Giren for an incoming one.
        EXPECT_EQ(c.sign ? 1 : 0, countOf("select count(*) from StokData where FistKod=:Kod", code));
        if (c.sign) {
            Query q = db().query("select Giren,Cikan from StokData where FistKod=:Kod");
            q.bind(":Kod", code);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(to, q.quantity(c.sign < 0 ? "Cikan" : "Giren"));
        }
        EXPECT_EQ(1, countOf("select count(*) from AnaData where Kod=:Kod", code));
        EXPECT_EQ(to, quantityOf("select Miktar from AnaData where Kod=:Kod", code));
        // The header total and, for the sales invoice, the account debit follow the new line, e.g.
        // 12,50 × 3 = 37,50.
        const Money total = money("12.50") * to;
        EXPECT_EQ(total, amountOf(table == DocumentTable::Fatura ? "select Tutar from Fatura where Kod=:Kod"
                                                                 : "select Tutar from Irsaliye where Kod=:Kod",
                                  code));
        if (c.kind == 2) {
            EXPECT_EQ(total, amountOf("select Borc from Data where FistKod=:Kod", code));
        }
    }
}

TEST_F(DocumentChangeTest, CancelAtTheRiskQuestionLeavesTheDocumentAsItWas)
{
    const qint64 code = saveKind(2, accountA, {line(tea, qty("2"), money("12.50"))}); // 25 against 100
    const QStringList before = snapshot();
    // The fixture's risk question is answered no. The changed line, 12 × 12,50 = 150, passes the
    // 100 that the saved 25 stayed under, so the question comes up once and the save is cancelled.
    riskAnswer = false;
    riskQuestions = 0;

    DocumentHeader h = header(accountA);
    h.description = QStringLiteral("değişti");
    EXPECT_THROW(change(DocumentTable::Fatura, code, h, {line(tea, qty("12"), money("12.50"))}, true, true),
                 DocumentSaveCancelled);

    EXPECT_EQ(1, riskQuestions);
    // No transaction is left open, and reopening the file shows the cancelled change was never
    // stored.
    EXPECT_FALSE(db().transaction().isActive());
    reopen();
    EXPECT_EQ(before, snapshot()) << "lines, movements, stock totals, account row and header as before";
}

TEST_F(DocumentChangeTest, DeletingACashPaidInvoiceRemovesItsRowsAndRecomputesTheBox)
{
    // The payment double books the payment into box 2, so the invoice has two Data rows and box 2
    // holds 30,99.
    PaymentDouble payment(db(), PaymentDouble::Answer::Book, box2);
    const DocumentState state = NewDocumentState(2, nextCode());
    saveNew(state, header(accountA), twoLines(), &payment);
    const qint64 code = state.nextCode;
    ASSERT_EQ(money("30.99"), ReadPlaceTotals(db(), Ledger::Cash, box2)->Kalan);
    ASSERT_EQ(2, countOf("select count(*) from Data where FistKod=:Kod", code));

    remove(DocumentTable::Fatura, code);

    // Every table that held a row under the code loses it. The box, the account and both stock
    // cards are back to where they started, with 10 of each item.
    for (const char* sql : {"select count(*) from Data where FistKod=:Kod", "select count(*) from KasaData where FistKod=:Kod",
                            "select count(*) from StokData where FistKod=:Kod", "select count(*) from AnaData where Kod=:Kod",
                            "select count(*) from Fatura where Kod=:Kod"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(0, countOf(sql, code));
    }
    EXPECT_EQ(Money(), ReadPlaceTotals(db(), Ledger::Cash, box2)->Kalan);
    EXPECT_EQ(Money(), accountBalance(accountA));
    EXPECT_EQ(qty("10"), kalan(tea));
    EXPECT_EQ(qty("10"), kalan(sugar));
}

TEST_F(DocumentChangeTest, DeletedLinksRecomputeEveryAccountBankAndCashBoxTheyNamed)
{
    const qint64 code = saveKind(2, accountA, twoLines());
    const qint64 other = saveKind(2, accountB, {line(salt, qty("1"), money("7"))});
    runPosting(db(), [&] {
        // A split payment of the invoice over two boxes and two banks, a
        // collection booked on another account, and a cheque.
        auto exec = [&](const char* sql, qint64 fistKod, qint64 id) {
            Query q = db().query(sql);
            q.bind(":FistKod", fistKod).bind(":ID", id);
            q.exec();
        };
        // These rows are written by hand under the invoice's code, plus one cash row under the
        // other invoice, to show that the delete picks rows by code. The balances are recomputed
        // here so the starting figures match the rows: account B's 7 debit less its 5 collection
        // is 2.
        exec("insert into Data (Tur,Alacak,CariID,FistKod) values ('Tahsilat Dekontu',5,:ID,:FistKod)", code, accountB);
        exec("insert into KasaData (Tur,Giren,KasaID,FistKod) values ('Nakit Tahsilat',10,:ID,:FistKod)", code, box1);
        exec("insert into KasaData (Tur,Giren,KasaID,FistKod) values ('Nakit Tahsilat',11,:ID,:FistKod)", code, box2);
        exec("insert into KasaData (Tur,Giren,KasaID,FistKod) values ('Nakit Tahsilat',7,:ID,:FistKod)", other, box1);
        exec("insert into BankaData (Tur,Giren,BankaID,FistKod) values ('K.Kartı İle Tahsilat',3,:ID,:FistKod)", code,
             bank1);
        exec("insert into BankaData (Tur,Giren,BankaID,FistKod) values ('K.Kartı İle Tahsilat',4,:ID,:FistKod)", code,
             bank2);
        exec("insert into CekSenet (Tur,Tutar,CariID,FistKod) values ('Çek',1,:ID,:FistKod)", code, accountA);
        for (qint64 id : {box1, box2})
            RecomputeCashBoxBalance(db(), id);
        for (qint64 id : {bank1, bank2})
            RecomputeBankBalance(db(), id);
        RecomputeAccountBalance(db(), accountB);
    });
    ASSERT_EQ(money("7") - money("5"), accountBalance(accountB));
    const qint64 id = DocumentIdOfCode(db(), DocumentTable::Fatura, code);

    // DeleteDocumentLinks removes each row under the code. It recomputes every account, box and
    // bank those rows named, not only the invoice's own account: account B loses its 5 collection
    // and is back to 7, and box 1 keeps only the other invoice's 7.
    asOpener([&] { DeleteDocumentLinks(db(), DocumentTable::Fatura, code, id, accountA, true, QDate(2025, 1, 3)); });

    EXPECT_EQ(Money(), accountBalance(accountA));
    EXPECT_EQ(money("7"), accountBalance(accountB)) << "the other invoice's debit only";
    EXPECT_EQ(money("7"), ReadPlaceTotals(db(), Ledger::Cash, box1)->Kalan) << "the other invoice's cash only";
    EXPECT_EQ(Money(), ReadPlaceTotals(db(), Ledger::Cash, box2)->Kalan);
    EXPECT_EQ(Money(), ReadPlaceTotals(db(), Ledger::Bank, bank1)->Kalan);
    EXPECT_EQ(Money(), ReadPlaceTotals(db(), Ledger::Bank, bank2)->Kalan);
    EXPECT_EQ(0, countOf("select count(*) from CekSenet where FistKod=:Kod", code));
    EXPECT_EQ(0, countOf("select count(*) from Fatura where Kod=:Kod", code));
    EXPECT_EQ(1, countOf("select count(*) from Fatura where Kod=:Kod", other));

    // A header that is gone: nothing deleted is said, and the posting rolls back.
    const QStringList before = snapshot();
    EXPECT_THROW(asOpener([&] {
                     DeleteDocumentLinks(db(), DocumentTable::Fatura, code, id, accountA, true, QDate(2025, 1, 3));
                 }),
                 StoreError);
    EXPECT_EQ(before, snapshot());
}

TEST_F(DocumentChangeTest, AnInvoiceFromADispatchNoteSharesItsLinesAndTakesItAlongWhenDeleted)
{
    // With the sequence at 14, the dispatch note takes code 15 and moves 2 tea out, from 10 to 8.
    setSequence(14);
    const qint64 code = saveKind(18, accountA, twoLines());
    ASSERT_EQ(15, code);
    EXPECT_EQ(qty("8"), kalan(tea));

    // The invoice takes the note's code 15 and leaves the sequence there. It writes no lines or
    // movements of its own, so tea stays at 8, and it adds one Borç Dekontu row for the account.
    // The note becomes Faturalı, and its movements' text says they passed to the invoice.
    const DocumentSaveResult saved = convert(DocumentTable::Irsaliye, 15, 18);

    EXPECT_TRUE(saved.conversionSaved);
    EXPECT_EQ(15, count("select SonEklenenFistKod from Kontrol"));
    EXPECT_EQ(2, countOf("select count(*) from AnaData where Kod=:Kod", 15)) << "no lines of its own";
    EXPECT_EQ(2, countOf("select count(*) from StokData where FistKod=:Kod", 15)) << "the note's movements stand";
    EXPECT_EQ(qty("8"), kalan(tea));
    EXPECT_EQ(18, countOf("select FistID from Fatura where Kod=:Kod", 15));
    EXPECT_EQ(QStringLiteral("Toptan Satış"), text("select Tur from Fatura where Kod=:Kod", 15));
    EXPECT_EQ(QStringLiteral("[15 Kodlu İrsaliyeden Aktarıldı]"), text("select Aciklama from Fatura where Kod=:Kod", 15));
    EXPECT_EQ(QStringLiteral("Borç Dekontu"), text("select Tur from Data where FistKod=:Kod", 15));
    EXPECT_EQ(DocumentStatus::Faturali, status(DocumentTable::Irsaliye, 15));
    EXPECT_EQ(QStringLiteral("[15 Kodlu] Irsaliye İşlemi [Faturaya Aktarıldı]"),
              text("select Aciklama from StokData where FistKod=:Kod", 15));

    // Deleting the invoice also removes the note it came from, with the shared lines and
    // movements, so tea returns to 10 and the account to zero.
    remove(DocumentTable::Fatura, 15);

    EXPECT_EQ(0, countOf("select count(*) from Irsaliye where Kod=:Kod", 15));
    EXPECT_EQ(0, countOf("select count(*) from AnaData where Kod=:Kod", 15));
    EXPECT_EQ(0, countOf("select count(*) from StokData where FistKod=:Kod", 15));
    EXPECT_EQ(0, countOf("select count(*) from Data where FistKod=:Kod", 15));
    EXPECT_EQ(qty("10"), kalan(tea));
    EXPECT_EQ(Money(), accountBalance(accountA));
}

TEST_F(DocumentChangeTest, DeletingAConvertedDocumentReopensItsSourceOnlyWhenTheDeleteIsStored)
{
    setSequence(19);
    ASSERT_EQ(20, saveKind(33, accountA, twoLines()));
    // Order 20 becomes an invoice under the same code, and the order is marked Faturalı.
    convert(DocumentTable::Siparis, 20, 2);
    EXPECT_EQ(DocumentStatus::Faturali, status(DocumentTable::Siparis, 20));

    // A delete that fails (its header is no longer where it was loaded)
    // stores nothing, and the order stays invoiced.
    {
        const LoadedDocument doc = load(DocumentTable::Fatura, 20);
        DocumentState state = ExistingDocumentState(doc, DocumentTable::Fatura, DocumentWindowMode::Delete);
        // Shifting editedId by 100 is what points the delete at a header that is not there.
        state.editedId += 100;
        const QStringList before = snapshot();
        EXPECT_THROW(asOpener([&] { DeleteDocument(db(), state, doc.loaded, QDate(2025, 1, 3)); }), StoreError);
        EXPECT_EQ(before, snapshot());
    }

    // The stored delete sets the order back to Bekliyor and returns the stock. The text the
    // conversion appended to the order's description is kept.
    remove(DocumentTable::Fatura, 20);
    EXPECT_EQ(DocumentStatus::Bekliyor, status(DocumentTable::Siparis, 20));
    EXPECT_EQ(QStringLiteral("belge açıklaması[20 Kodlu  Faturaya Aktarıldı]"),
              text("select Aciklama from Siparis where Kod=:Kod", 20))
        << "the appended text stays";
    EXPECT_EQ(qty("10"), kalan(tea));

    // An order made from a quotation: deleting the order reopens the quotation.
    ASSERT_EQ(21, saveKind(34, accountA, twoLines()));
    // Quotation 21 becomes order 21 and is marked Siparişte. Deleting the order removes its
    // AnaDataSi lines and puts the quotation back to Bekliyor.
    convert(DocumentTable::Teklif, 21, 32);
    EXPECT_EQ(DocumentStatus::Sipariste, status(DocumentTable::Teklif, 21));
    remove(DocumentTable::Siparis, 21);
    EXPECT_EQ(0, countOf("select count(*) from AnaDataSi where Kod=:Kod", 21));
    EXPECT_EQ(DocumentStatus::Bekliyor, status(DocumentTable::Teklif, 21));
}

TEST_F(DocumentChangeTest, TheListMovesToTheNearestRemainingLowerCode)
{
    // Sequences of 4, 7 and 10 give invoices 5, 8 and 11. The next save, a kind-17 document in
    // another table, takes 12.
    for (qint64 last : {4, 7, 10}) {
        setSequence(last);
        saveKind(2, accountA, {line(salt, qty("1"), money("1"))});
    }
    saveKind(17, accountA, {line(salt, qty("1"), money("1"))}); // code 12 in another table
    // The lookup returns the highest code in the same table at or below the one given: 8 for 8, 8
    // for 10, and 0 when none is left, as for 4. Other tables do not count, so in Irsaliye the
    // note's 12 is the answer for 100.
    EXPECT_EQ(11, NearestRemainingCode(db(), DocumentTable::Fatura, 12));
    EXPECT_EQ(8, NearestRemainingCode(db(), DocumentTable::Fatura, 10));
    EXPECT_EQ(8, NearestRemainingCode(db(), DocumentTable::Fatura, 8));
    EXPECT_EQ(0, NearestRemainingCode(db(), DocumentTable::Fatura, 4));
    EXPECT_EQ(12, NearestRemainingCode(db(), DocumentTable::Irsaliye, 100));
    // DocumentIdOfCode gives 0 for a code with no invoice, such as 6.
    EXPECT_NE(0, DocumentIdOfCode(db(), DocumentTable::Fatura, 5));
    EXPECT_EQ(0, DocumentIdOfCode(db(), DocumentTable::Fatura, 6));
}

TEST_F(DocumentChangeTest, ALoadedDocumentHasItsLinesTotalsAndAccountDescription)
{
    const DocumentState state = NewDocumentState(2, nextCode());
    DocumentHeader h = header(accountA);
    h.vade = QDate(2025, 2, 1);
    saveNew(state, h, twoLines());

    // Loading fills the header from the stored rows, including the account's own description, and
    // gives the lines twice. The first copy is lines, for the window. The second is loaded, which
    // change() and remove() pass on as the old lines.
    const LoadedDocument doc = load(DocumentTable::Fatura, state.nextCode);
    EXPECT_EQ(2, doc.kind);
    EXPECT_EQ(QStringLiteral("Toptan Satış"), doc.kindName);
    EXPECT_EQ(DocumentStatus::Veresiye, doc.status);
    EXPECT_EQ(accountA, doc.header.cariId);
    EXPECT_EQ(QStringLiteral("cari açıklaması"), doc.header.accountDescription);
    EXPECT_EQ(QStringLiteral("belge açıklaması"), doc.header.description);
    EXPECT_EQ(QDate(2025, 2, 1), doc.header.vade);
    EXPECT_EQ(money("30.99"), doc.total);
    ASSERT_EQ(2u, doc.lines.size());
    EXPECT_EQ(QStringLiteral("ÇAY 1000 GR"), doc.lines[0].ac);
    EXPECT_EQ(money("22.50"), doc.lines[0].t);
    ASSERT_EQ(2u, doc.loaded.size());
    EXPECT_EQ(sugar, doc.loaded[1].sn);
    EXPECT_EQ(qty("1"), doc.loaded[1].mi);

    // A sales invoice opens with direction Cikan, and the state keeps the loaded account and Durum
    // as the edited ones.
    const DocumentState opened = ExistingDocumentState(doc, DocumentTable::Fatura, DocumentWindowMode::Delete);
    EXPECT_EQ(QStringLiteral("Cikan"), opened.direction);
    EXPECT_EQ(state.nextCode, opened.code());
    EXPECT_EQ(accountA, opened.editedCariId);
    EXPECT_EQ(DocumentStatus::Veresiye, opened.editedStatus);
    // An id with no document loads as nullopt.
    EXPECT_EQ(std::nullopt, LoadDocument(db(), DocumentTable::Fatura, doc.id + 100));
}

TEST(DocumentConversionTest, ConvertersCaptionsAndDescriptions)
{
    struct Case {
        DocumentTable source;
        int target;
        Converter converter;
        const char* caption;
        const char* description; // for code 40
    };
    // Only invoice targets get the "( AKTAR )" caption, after two spaces. The description names
    // the source table and the code.
    const Case cases[] = {
        {DocumentTable::Teklif, 2, Converter::ToInvoice, "Toptan Satış Faturası Ekle  ( AKTAR )",
         "[40 Kodlu Tekliften Aktarıldı]"},
        {DocumentTable::Siparis, 4, Converter::ToInvoice, "Alınan Hizmet Faturası Ekle  ( AKTAR )",
         "[40 Kodlu Siparişten Aktarıldı]"},
        {DocumentTable::Irsaliye, 21, Converter::ToInvoice, "Mal Alış İade Faturası Ekle  ( AKTAR )",
         "[40 Kodlu İrsaliyeden Aktarıldı]"},
        {DocumentTable::Teklif, 33, Converter::QuotationToOrder, "Verilen Siparişler Ekle",
         "[40 Kodlu Tekliften Aktarıldı]"},
        {DocumentTable::Teklif, 17, Converter::ToDispatchNote, "Mal Alış İrsaliyesi Ekle",
         "[40 Kodlu Tekliften Aktarıldı]"},
        {DocumentTable::Siparis, 19, Converter::ToDispatchNote, "Perakende Satış İrsaliyesi Ekle",
         "[40 Kodlu Siparişten Aktarıldı]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_EQ(c.converter, converterFor(c.source, c.target));
        EXPECT_EQ(QString::fromUtf8(c.caption), ConversionCaption(c.converter, c.target));
        EXPECT_EQ(QString::fromUtf8(c.description), ConversionDescription(c.converter, c.source, 40));
    }
    // converterFor refuses these pairs: an order to another order, an invoice to anything, and a
    // dispatch note to kind 2, although a note converts to kinds 18 and 21.
    const std::pair<DocumentTable, int> refused[] = {
        {DocumentTable::Siparis, 32}, {DocumentTable::Teklif, 9}, {DocumentTable::Irsaliye, 2},
        {DocumentTable::Irsaliye, 26}, {DocumentTable::Fatura, 2}, {DocumentTable::Teklif, 20},
    };
    for (const auto& [source, target] : refused) {
        SCOPED_TRACE(target);
        EXPECT_THROW(converterFor(source, target), std::invalid_argument);
    }
    // A waiting document may be converted. A converted one is refused with a shorter message than
    // the change refusal.
    EXPECT_EQ(std::nullopt, ConversionRefusal(DocumentStatus::Bekliyor));
    EXPECT_EQ(QStringLiteral("Kayıt Aktarılmış."), ConversionRefusal(DocumentStatus::Sipariste));
}

TEST_F(DocumentChangeTest, AQuotationBecomesAnInvoiceUnderItsOwnCode)
{
    setSequence(39);
    // With the sequence at 39, the quotation is 40, worth 2 × 12,50 + 9,99 = 34,99.
    ASSERT_EQ(40, saveKind(35, accountA, {line(tea, qty("2"), money("12.50")), line(sugar, qty("1"), money("9.99"))}));

    convert(DocumentTable::Teklif, 40, 2);

    // Unlike a conversion from a note, this invoice writes its own two lines and two outgoing
    // stock movements, while the quotation's two lines stay. It debits the account 34,99, and the
    // sequence does not advance.
    EXPECT_EQ(40, count("select SonEklenenFistKod from Kontrol")) << "the sequence stays";
    EXPECT_EQ(2, countOf("select count(*) from AnaData where Kod=:Kod", 40));
    EXPECT_EQ(2, countOf("select count(*) from AnaDataTe where Kod=:Kod", 40));
    EXPECT_EQ(2, countOf("select count(*) from StokData where FistKod=:Kod and Tur='Stok Çıkış'", 40));
    EXPECT_EQ(QStringLiteral("[40 Kodlu] Fatura İşlemi [Faturaya Aktarıldı]"),
              text("select Aciklama from StokData where FistKod=:Kod", 40));
    EXPECT_EQ(1, countOf("select count(*) from Data where FistKod=:Kod and Tur='Borç Dekontu'", 40));
    EXPECT_EQ(money("34.99"), accountBalance(accountA));
    EXPECT_EQ(DocumentStatus::Faturali, status(DocumentTable::Teklif, 40));
    EXPECT_EQ(QStringLiteral("belge açıklaması[40 Kodlu  Faturaya Aktarıldı]"),
              text("select Aciklama from Teklif where Kod=:Kod", 40));
    EXPECT_EQ(QStringLiteral("[40 Kodlu Tekliften Aktarıldı]"), text("select Aciklama from Fatura where Kod=:Kod", 40));

    // Now that it is invoiced it converts no more, not even inside a posting.
    const LoadedDocument quotation = load(DocumentTable::Teklif, 40);
    // Once Faturalı, the quotation is refused both when its conversion state is built and when it
    // is marked directly inside a posting.
    EXPECT_THROW(ConversionState(quotation, DocumentTable::Teklif, 32), DocumentRefused);
    EXPECT_THROW(asOpener([&] { MarkConvertedSource(db(), Converter::QuotationToOrder, DocumentTable::Teklif, 40); }),
                 DocumentRefused);
}

TEST_F(DocumentChangeTest, AnOrderBecomesADispatchNoteAndThenAnInvoice)
{
    setSequence(40);
    ASSERT_EQ(41, saveKind(33, accountA, {line(tea, qty("2"), money("12.50")), line(sugar, qty("1"), money("9.99"))}));

    // Order to dispatch note: the order goes to Sevk with appended text, and the note waits as
    // Bekliyor. The stock moves at this step, taking tea to 8, and no account row is written yet.
    convert(DocumentTable::Siparis, 41, 18);
    EXPECT_EQ(DocumentStatus::Sevk, status(DocumentTable::Siparis, 41));
    EXPECT_EQ(QStringLiteral("belge açıklaması[41 Kodlu İrsaliyeye Aktarıldı]"),
              text("select Aciklama from Siparis where Kod=:Kod", 41));
    EXPECT_EQ(DocumentStatus::Bekliyor, status(DocumentTable::Irsaliye, 41));
    EXPECT_EQ(2, countOf("select count(*) from StokData where FistKod=:Kod", 41));
    EXPECT_EQ(0, countOf("select count(*) from Data where FistKod=:Kod", 41));
    EXPECT_EQ(qty("8"), kalan(tea));

    // Note to invoice: the note becomes Faturalı and the order stays Sevk. The invoice takes the
    // note's lines and movements as they are and only rewrites their description, so tea stays at
    // 8. Its one Data row is the account's.
    convert(DocumentTable::Irsaliye, 41, 18);
    EXPECT_EQ(DocumentStatus::Faturali, status(DocumentTable::Irsaliye, 41));
    EXPECT_EQ(DocumentStatus::Sevk, status(DocumentTable::Siparis, 41));
    EXPECT_EQ(2, countOf("select count(*) from AnaData where Kod=:Kod", 41)) << "the invoice wrote no lines";
    EXPECT_EQ(2, countOf("select count(*) from StokData where FistKod=:Kod", 41)) << "and no movements";
    EXPECT_EQ(2, countOf("select count(*) from StokData where FistKod=:Kod and Aciklama="
                         "'[41 Kodlu] Irsaliye İşlemi [Faturaya Aktarıldı]'",
                         41));
    EXPECT_EQ(18, countOf("select FistID from Fatura where Kod=:Kod", 41));
    EXPECT_EQ(QStringLiteral("Toptan Satış"), text("select Tur from Fatura where Kod=:Kod", 41));
    EXPECT_EQ(1, countOf("select count(*) from Data where FistKod=:Kod", 41));
    EXPECT_EQ(qty("8"), kalan(tea));

    // A quotation already in an order is refused.
    ASSERT_EQ(42, saveKind(34, accountA, twoLines()));
    // The quotation is in an order now, so a second conversion to an invoice throws "Kayıt
    // Aktarılmış." and the snapshot shows nothing was stored.
    convert(DocumentTable::Teklif, 42, 32);
    const QStringList before = snapshot();
    try {
        convert(DocumentTable::Teklif, 42, 2);
        ADD_FAILURE() << "converted twice";
    } catch (const DocumentRefused& refused) {
        EXPECT_EQ(QStringLiteral("Kayıt Aktarılmış."), refused.message());
    }
    EXPECT_EQ(before, snapshot());
}

TEST_F(DocumentChangeTest, AConversionsPaymentDecidesWhetherTheSourceIsMarked)
{
    setSequence(49);
    ASSERT_EQ(50, saveKind(32, accountA, twoLines()));
    const QStringList before = snapshot();

    // A failing payment is asked once and throws DocumentPaymentFailed, and the whole save is
    // undone, so the order is never marked.
    PaymentDouble failing(db(), PaymentDouble::Answer::Fail);
    EXPECT_THROW(convert(DocumentTable::Siparis, 50, 2, &failing), DocumentPaymentFailed);
    EXPECT_EQ(1, failing.calls);
    EXPECT_EQ(before, snapshot()) << "nothing stored; the order still waits";
    EXPECT_EQ(DocumentStatus::Bekliyor, status(DocumentTable::Siparis, 50));

    // A cancelled payment still stores the invoice, unpaid with an empty Durum, and marks the
    // order Faturalı. The invoice reuses code 50, so the sequence stays at 50.
    PaymentDouble cancelled(db(), PaymentDouble::Answer::Cancel);
    const DocumentSaveResult r = convert(DocumentTable::Siparis, 50, 2, &cancelled);
    EXPECT_TRUE(r.conversionSaved);
    EXPECT_EQ(QString(""), status(DocumentTable::Fatura, 50)) << "stored unpaid";
    EXPECT_EQ(DocumentStatus::Faturali, status(DocumentTable::Siparis, 50));
    EXPECT_EQ(50, count("select SonEklenenFistKod from Kontrol"));
}

TEST_F(DocumentChangeTest, TheRowsADocumentMadeAreFoundByItsCodeThroughAnIndex)
{
    // What a change, a delete and a conversion mark ask of the ledgers.
    for (const char* sql : {"DELETE FROM Data WHERE FistKod=:FistKod", "DELETE FROM StokData WHERE FistKod=:FistKod",
                            "DELETE FROM KasaData WHERE FistKod=:FistKod", "DELETE FROM BankaData WHERE FistKod=:FistKod",
                            "DELETE FROM CekSenet WHERE FistKod=:FistKod",
                            "update StokData set Aciklama=:Aciklama where FistKod=:Kod"}) {
        // Each plan line must start with "SEARCH TABLE" and carry USING, so none of these
        // statements reads a whole ledger table to find a document's rows. An empty plan fails as
        // well.
        const QStringList plan = queryPlan(db(), BoundSql{QString::fromLatin1(sql), {}});
        ASSERT_FALSE(plan.isEmpty()) << sql;
        for (const QString& line : plan)
            EXPECT_TRUE(line.startsWith(QLatin1String("SEARCH TABLE ")) && line.contains(QLatin1String(" USING ")))
                << sql << ": " << line.toStdString();
    }
}
