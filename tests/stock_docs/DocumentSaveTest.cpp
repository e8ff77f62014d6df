// Saving a new document inside the opener's posting: the rows each kind
// writes, the risk question, the payment window's three answers, a stock
// movement that fails, and the refusals of what was typed.

#include "DocumentFixture.h"

using namespace ferlo;
using namespace ferlo::test;

namespace {

class DocumentSaveTest : public DocumentTest {};

} // namespace

TEST_F(DocumentSaveTest, EachKindWritesItsRows)
{
    // Each case names a kind by its number and states what its save must leave in the file.
    struct Case {
        const char* name;
        int kind;
        bool due;
        const char* lineCount;   // rows of the code in the line table
        const char* stockRows;   // StokData rows of the code
        const char* stockTur;    // their Tur
        const char* headerTable; // where the header is
        // The expected Durum of the header, which is also the status the save returns.
        const char* durum;
        bool dataRow;            // the account row
        bool hasAccount;         // CariID and Unvan stored
        int kalanSign;           // how tea's Kalan moves: -1 out, +1 in, 0 not
    };
    // Only the two sales invoices write an account row. The proforma and the order write no stock
    // movement and leave tea's Kalan as it was. The order's lines go to AnaDataSi and the others'
    // to AnaData.
    const Case cases[] = {
        {"sales invoice", 2, false, "select count(*) from AnaData where Kod=:Kod",
         "select count(*) from StokData where FistKod=:Kod", "Stok Çıkış", "Fatura", "", true, true, -1},
        {"sales invoice with a due date", 2, true, "select count(*) from AnaData where Kod=:Kod",
         "select count(*) from StokData where FistKod=:Kod", "Stok Çıkış", "Fatura", "Veresiye", true, true, -1},
        {"purchase proforma", 9, false, "select count(*) from AnaData where Kod=:Kod",
         "select count(*) from StokData where FistKod=:Kod", nullptr, "Fatura", "", false, true, 0},
        {"purchase dispatch note", 17, false, "select count(*) from AnaData where Kod=:Kod",
         "select count(*) from StokData where FistKod=:Kod", "Stok Giriş", "Irsaliye", "Bekliyor", false, true, 1},
        {"order", 32, false, "select count(*) from AnaDataSi where Kod=:Kod",
         "select count(*) from StokData where FistKod=:Kod", nullptr, "Siparis", "Bekliyor", false, true, 0},
        {"waste voucher", 26, false, "select count(*) from AnaData where Kod=:Kod",
         "select count(*) from StokData where FistKod=:Kod", "Stok Çıkış", "Irsaliye", "-", false, false, -1},
    };
    const QDate due(2025, 2, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers Cancel, so a sales invoice that reaches the payment window is stored unpaid,
        // with the empty Durum its case expects.
        PaymentDouble payment(db(), PaymentDouble::Answer::Cancel);
        // Kalan and balance are taken before the save, so each case checks its own change whatever
        // the earlier cases left.
        const Quantity teaBefore = kalan(tea);
        const Money balanceBefore = accountBalance(accountA);
        const DocumentState state = NewDocumentState(c.kind, nextCode());
        DocumentHeader h = header(accountA); // vouchers get the current account too, and drop it
        // A due date makes the sales invoice Veresiye and keeps it away from the payment window,
        // as the last check of the loop expects.
        if (c.due)
            h.vade = due;

        const DocumentSaveResult result = saveNew(state, h, twoLines(), &payment);

        const qint64 code = state.nextCode;
        // The save stores its code in Kontrol as the last one added.
        EXPECT_EQ(code, count("select SonEklenenFistKod from Kontrol"));
        EXPECT_EQ(2, countOf(c.lineCount, code));
        {
            // Reading both line tables at once lets this check serve every kind. Ordered by
            // StokID, the first row must be tea's line, with its price, discount, unit and tax
            // fields as typed.
            Query q = db().query("select StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,SatisKDV from AnaData "
                                 "where Kod=:Kod union all select StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,"
                                 "SatisKDV from AnaDataSi where Kod=:Kod order by 1");
            q.bind(":Kod", code);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(tea, q.integer("StokID"));
            EXPECT_EQ(qty("2"), q.quantity("Miktar"));
            EXPECT_EQ(money("12.50"), q.money("BirimFiyat"));
            EXPECT_EQ(qty("10"), q.quantity("Indirim"));
            EXPECT_EQ(QStringLiteral("Adet"), q.text("BirimAdi"));
            EXPECT_EQ(18, q.integer("KDV"));
            EXPECT_EQ(QStringLiteral("Dahil"), q.text("SatisKDV"));
        }

        // Stock movements with their description and the card's totals.
        const qint64 moves = countOf(c.stockRows, code);
        // Kinds with a stock type write one movement per line, two here; the others write none.
        EXPECT_EQ(c.stockTur ? 2 : 0, moves);
        if (c.stockTur) {
            Query q = db().query("select Tur,Aciklama,FistID,CariID,Tarih,Saat from StokData where FistKod=:Kod");
            q.bind(":Kod", code);
            while (q.next()) {
                EXPECT_EQ(QString::fromUtf8(c.stockTur), q.text("Tur"));
                // Each movement's description is built from the code and the header's table, for
                // example "[<code> Kodlu] Fatura İşlemi".
                EXPECT_EQ(QStringLiteral("[%1 Kodlu] %2 İşlemi").arg(code).arg(QLatin1String(c.headerTable)),
                          q.text("Aciklama"));
                EXPECT_EQ(c.kind, q.integer("FistID"));
                EXPECT_EQ(c.hasAccount, !q.isNull("CariID"));
                // Every movement carries the same date and time, 2 January 2025 at 10:30:05.
                EXPECT_EQ(QDate(2025, 1, 2), q.date("Tarih"));
                EXPECT_EQ(QTime(10, 30, 5), q.time("Saat"));
            }
        }
        const Quantity two = qty("2");
        // Tea's line moves 2 pieces: out when kalanSign is -1, in when it is +1, and not at all
        // when it is 0.
        EXPECT_EQ(c.kalanSign < 0 ? teaBefore - two : c.kalanSign > 0 ? teaBefore + two : teaBefore, kalan(tea));

        // The invoice's account row and the account's balance.
        EXPECT_EQ(c.dataRow ? 1 : 0, countOf("select count(*) from Data where FistKod=:Kod", code));
        if (c.dataRow) {
            Query q = db().query("select * from Data where FistKod=:Kod");
            q.bind(":Kod", code);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(QStringLiteral("Borç Dekontu"), q.text("Tur"));
            EXPECT_EQ(money("30.99"), q.money("Borc"));
            EXPECT_TRUE(q.isNull("Alacak"));
            EXPECT_EQ(accountA, q.integer("CariID"));
            EXPECT_EQ(QStringLiteral("cari açıklaması"), q.text("Aciklama"));
            // VadeTarihi follows the header's due date and stays empty without one.
            EXPECT_EQ(c.due ? due : QDate(), q.date("VadeTarihi"));
            EXPECT_EQ(balanceBefore + money("30.99"), accountBalance(accountA));
        } else {
            EXPECT_EQ(balanceBefore, accountBalance(accountA));
        }

        // The header.
        Query q = db().query(QStringLiteral("select * from %1 where Kod=:Kod").arg(QLatin1String(c.headerTable)));
        q.bind(":Kod", code);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(state.kindName, q.text("Tur"));
        EXPECT_EQ(c.kind, q.integer("FistID"));
        EXPECT_EQ(QString::fromUtf8(c.durum), q.text("Durum"));
        EXPECT_FALSE(q.isNull("Durum")) << "unpaid is the empty text, not NULL";
        EXPECT_EQ(money("30.99"), q.money("Tutar"));
        EXPECT_EQ(c.due ? due : QDate(), q.date("Vade"));
        EXPECT_EQ(c.hasAccount, !q.isNull("CariID"));
        // The waste voucher stores neither the account nor its title, although the header it was
        // given had both.
        EXPECT_EQ(c.hasAccount ? QStringLiteral("ALICI A") : QString(""), q.text("Unvan"));
        EXPECT_EQ(QStringLiteral("belge açıklaması"), q.text("Aciklama"));
        // The returned status equals the stored Durum; where the payment window was reached, it
        // was cancelled.
        EXPECT_EQ(QString::fromUtf8(c.durum), result.status);
        EXPECT_FALSE(result.conversionSaved);
        EXPECT_EQ(c.kind == 2 && !c.due ? 1 : 0, payment.calls)
            << "only an invoice other than a proforma, without a due date, goes to the payment window";
    }
}

TEST_F(DocumentSaveTest, AnUnpaidInvoiceGoesToThePaymentWindowInsideItsPosting)
{
    // Answers Book, so the payment window books the collection inside the same posting as the
    // invoice.
    PaymentDouble payment(db(), PaymentDouble::Answer::Book);
    const DocumentState state = NewDocumentState(2, nextCode());
    const DocumentSaveResult result = saveNew(state, header(accountA), twoLines(), &payment);

    ASSERT_EQ(1, payment.calls);
    // The window is told who calls it, the invoice's code, the total of 30,99, and the account
    // with its title.
    EXPECT_EQ(QStringLiteral("Form11"), payment.last.caller);
    EXPECT_EQ(state.nextCode, payment.last.code);
    EXPECT_EQ(money("30.99"), payment.last.amount);
    EXPECT_EQ(accountA, payment.last.cariId);
    EXPECT_EQ(QStringLiteral("ALICI A"), payment.last.unvan);
    EXPECT_EQ(QStringLiteral("Nakit"), result.status);

    reopen(); // committed together by the opener
    EXPECT_EQ(QStringLiteral("Nakit"), text("select Durum from Fatura where Kod=:Kod", state.nextCode));
    EXPECT_EQ(1, countOf("select count(*) from KasaData where FistKod=:Kod", state.nextCode));
    EXPECT_EQ(Money(), accountBalance(accountA)) << "debited and collected";

    // Without the automatic payment window, or without one installed, the
    // invoice stays unpaid.
    for (bool installed : {false, true}) {
        PaymentDouble unused(db(), PaymentDouble::Answer::Book);
        const DocumentState next = NewDocumentState(2, nextCode());
        // The first pass passes no payment object and true; the second passes the double and
        // false. In neither pass is the double called, and Durum stays the empty text.
        asOpener([&] {
            return SaveNewDocument(db(), next, header(accountA), twoLines(),
                                   services(installed ? &unused : nullptr, !installed));
        });
        EXPECT_EQ(0, unused.calls);
        EXPECT_EQ(QString(""), text("select Durum from Fatura where Kod=:Kod", next.nextCode));
    }
}

TEST_F(DocumentSaveTest, APaymentLeftWithCancelStoresTheInvoiceUnpaid)
{
    PaymentDouble payment(db(), PaymentDouble::Answer::Cancel);
    const DocumentState state = NewDocumentState(2, nextCode());
    const DocumentSaveResult result = saveNew(state, header(accountA), twoLines(), &payment);

    EXPECT_EQ(1, payment.calls);
    // The result carries a null status while the stored Durum is the empty text, as the next check
    // shows.
    EXPECT_EQ(QString(), result.status);
    reopen();
    EXPECT_EQ(QString(""), text("select Durum from Fatura where Kod=:Kod", state.nextCode));
    // The code is still taken, the account stays debited by 30,99, and no cash row is written.
    EXPECT_EQ(state.nextCode, count("select SonEklenenFistKod from Kontrol"));
    EXPECT_EQ(money("30.99"), accountBalance(accountA));
    EXPECT_EQ(0, count("select count(*) from KasaData"));
}

TEST_F(DocumentSaveTest, AFailedPaymentBookingStoresNothing)
{
    // The snapshot is compared after reopening, so only committed rows count.
    const QStringList before = snapshot();
    PaymentDouble payment(db(), PaymentDouble::Answer::Fail);
    const DocumentState state = NewDocumentState(2, nextCode());

    EXPECT_THROW(saveNew(state, header(accountA), twoLines(), &payment), DocumentPaymentFailed);

    EXPECT_EQ(1, payment.calls);
    // The exception leaves no transaction open: the whole posting was rolled back before the
    // exception reached the test.
    EXPECT_FALSE(db().transaction().isActive());
    reopen();
    EXPECT_EQ(before, snapshot()) << "no line, movement, account, cash or header row; the sequence unchanged";
    EXPECT_EQ(state.nextCode, nextCode()) << "the next invoice takes the same code";
}

TEST_F(DocumentSaveTest, TheRiskQuestionIsAskedOnlyForADebitAboveAPositiveLimit)
{
    struct Case {
        const char* name;
        int kind;
        const char* limit;
        const char* price; // one line of one piece
        bool asked;
    };
    // Only the sales invoice (2) and the sales dispatch note (18) of 150 against a limit of 100
    // are asked. A total equal to the limit is not above it, and a limit of 0 means there is none.
    const Case cases[] = {
        {"sale of 150 against 100", 2, "100", "150", true},
        {"sale of 100 against 100", 2, "100", "100", false},
        {"no limit", 2, "0", "150", false},
        {"purchase of 150 against 100", 1, "100", "150", false},
        {"sales dispatch note of 150", 18, "100", "150", true},
        {"waste voucher of 150", 26, "100", "150", false},
        {"order of 150", 33, "100", "150", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is set in a posting of its own before the case runs.
        runPosting(db(), [&] {
            Query q = db().query("update Cari set CLimit=:CLimit where ID=:ID");
            q.bind(":CLimit", money(c.limit)).bind(":ID", accountA);
            q.exec();
        });
        for (bool answer : {false, true}) {
            SCOPED_TRACE(answer ? "OK" : "Cancel");
            // riskAnswer is the answer the question will give, and riskQuestions counts how often
            // it is asked; both are reset for each run.
            riskAnswer = answer;
            riskQuestions = 0;
            const QStringList before = snapshot();
            const DocumentState state = NewDocumentState(c.kind, nextCode());
            const std::vector<DocumentLine> lines{line(salt, qty("1"), money(c.price))};
            // Only an asked question answered with Cancel stops the save, throwing
            // DocumentSaveCancelled and leaving the file as it was. Every other run saves and
            // takes the code.
            const bool cancelled = c.asked && !answer;
            if (cancelled) {
                EXPECT_THROW(saveNew(state, header(accountA), lines), DocumentSaveCancelled);
                EXPECT_EQ(before, snapshot()) << "Cancel rolls the whole posting back";
            } else {
                saveNew(state, header(accountA), lines);
                EXPECT_EQ(state.nextCode, count("select SonEklenenFistKod from Kontrol"));
            }
            EXPECT_EQ(c.asked ? 1 : 0, riskQuestions);
        }
    }
}

TEST_F(DocumentSaveTest, AStockMovementThatFailsStopsTheSaveAndStoresNothing)
{
    // The second line's movement fails inside the file.
    runPosting(db(), [&] {
        // Aborting every StokData insert for sugar makes the statement fail inside SQLite, which
        // the save reports as StoreError.
        Query q = db().query(QStringLiteral("create trigger FailSugar before insert on StokData when new.StokID=%1 "
                                            "begin select raise(abort, 'stok hareketi yazılamadı'); end")
                                 .arg(sugar));
        q.exec();
    });
    const QStringList before = snapshot();
    PaymentDouble payment(db(), PaymentDouble::Answer::Book);
    const DocumentState state = NewDocumentState(2, nextCode());

    EXPECT_THROW(saveNew(state, header(accountA), twoLines(), &payment), StoreError);

    EXPECT_EQ(0, payment.calls) << "the save stopped at the failing line";
    reopen();
    EXPECT_EQ(before, snapshot()) << "the first line, its movement and tea's totals are gone too";
}

TEST_F(DocumentSaveTest, WhatWasTypedIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        int kind;
        std::optional<qint64> cariId;
        QString unvan;
        std::vector<DocumentLine> lines;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {"invoice without an account", 2, std::nullopt, QString(), twoLines(), DocumentText::AccountEmpty},
        {"order with an empty title", 32, accountA, QStringLiteral("  "), twoLines(), DocumentText::AccountEmpty},
        {"no line with a stock", 2, accountA, QStringLiteral("ALICI A"), {DocumentLine{}}, DocumentText::NoLines},
        {"no lines", 17, accountA, QStringLiteral("ALICI A"), {}, DocumentText::NoLines},
        {"quantity times price over the limit", 2, accountA, QStringLiteral("ALICI A"),
         {line(tea, qty("2"), money("50000000000"))}, DocumentText::LineProductLimit},
        {"total beyond what the file keeps", 2, accountA, QStringLiteral("ALICI A"),
         {line(tea, qty("1"), money("99999999999")), line(sugar, qty("1"), money("99999999999")),
          line(salt, qty("1"), money("99999999999")), line(tea, qty("1"), money("99999999999")),
          line(sugar, qty("1"), money("99999999999")), line(salt, qty("1"), money("99999999999"))},
         DocumentText::TotalLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot();
        const DocumentState state = NewDocumentState(c.kind, nextCode());
        DocumentHeader h = header(c.cariId);
        h.unvan = c.unvan;
        // DocumentSaveRefusal gives the refusal text without saving. saveNew must then throw
        // DocumentRefused with the same message and leave the file as it was.
        EXPECT_EQ(c.refusal, DocumentSaveRefusal(state, h, c.lines));
        try {
            saveNew(state, h, c.lines);
            ADD_FAILURE() << "saved";
        } catch (const DocumentRefused& refused) {
            EXPECT_EQ(c.refusal, refused.message());
        }
        EXPECT_EQ(before, snapshot());
    }

    // A stock voucher needs no account, and stores none even when one is current.
    const DocumentState voucher = NewDocumentState(27, nextCode());
    EXPECT_EQ(std::nullopt, DocumentSaveRefusal(voucher, header(std::nullopt), twoLines()));
    saveNew(voucher, header(std::nullopt), twoLines());
    // The voucher's header takes "-" as its Durum, as the waste voucher did.
    EXPECT_EQ(QStringLiteral("-"), text("select Durum from Irsaliye where Kod=:Kod", voucher.nextCode));
}

TEST_F(DocumentSaveTest, RoutinesRunOnlyInsideAPostingForTheirModeAndKinds)
{
    const DocumentState state = NewDocumentState(2, nextCode());
    // Called directly, outside any posting, both routines throw StoreError.
    EXPECT_THROW(SaveNewDocument(db(), state, header(accountA), twoLines(), services()), StoreError);
    EXPECT_THROW(ReopenSourceDocument(db(), 1), StoreError);

    DocumentState change = state;
    // Change mode is not a new save, so saveNew refuses it, as it refuses kinds 6 and 25.
    change.mode = DocumentWindowMode::Change;
    // The producer and count windows keep their lines elsewhere.
    for (const DocumentState& wrong : {change, NewDocumentState(6, state.nextCode), NewDocumentState(25, state.nextCode)})
        EXPECT_THROW(saveNew(wrong, header(accountA), twoLines()), StoreError) << wrong.kind << " " << wrong.mode.toStdString();
    // None of the refused calls wrote a header or a line.
    EXPECT_EQ(0, count("select count(*) from Fatura"));
    EXPECT_EQ(0, count("select count(*) from Irsaliye"));
    EXPECT_EQ(0, count("select count(*) from AnaData"));
}
