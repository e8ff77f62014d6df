// The account voucher window on a started main window, driven through its
// boxes and buttons: new and changed vouchers and transfers, the refusals,
// the risk and passive questions, templates, the description editor and
// the receipt.

#include "app/MainWindowFixture.h"

#include "accounts/AccountVoucher.h"
#include "accounts/windows/TFormCariDekont.h"
#include "store/Posting.h"
#include "ui/AmountBox.h"
#include "ui/DescriptionEditor.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

using namespace ferlo;
using ferlo::test::Startup;
namespace Kind = ferlo::AccountMovementType;

namespace {

// The exact questions for the risk limit and for a passive account. Messages are compared as whole
// strings, so any change in wording fails these tests.
const QString RiskQuestion500 =
    QStringLiteral("Bu Cari İçin Öngörülen Maximum Alışveriş Risk Limiti \"500\" Aşılıyor Devam Edilsin Mi?");
const QString PassiveQuestion = QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?");

// IDs of the three cards inserted in SetUp: AHMET is active with limit 500, BURAK is active, CEMIL
// is passive.
constexpr qint64 Ahmet = 1; // risk limit 500
constexpr qint64 Burak = 2;
constexpr qint64 Cemil = 3;

class VoucherWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap,CLimit,Borc,Alacak,Bakiye) values "
                    "(1,'AHMET','Aktif',500,0,0,0),(2,'BURAK','Aktif',0,0,0,0),(3,'CEMIL','Pasif',0,0,0,0)");
        });
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // The test for a row of another kind and the test for a busy file check these reports
        // through messages.
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        // The voucher window starts on the session's current account, which is why EditCari shows
        // AHMET in the first test.
        setCurrentAccount(Ahmet, "AHMET", "Aktif");
        messages.clear();
    }

    // The three session fields are written together; the passive cases need Hesap set to "Pasif"
    // for CEMIL, since the menu and the window ask about that state.
    void setCurrentAccount(qint64 id, const char* unvan, const char* hesap)
    {
        main->session().CurrentAccountID = id;
        main->session().CurrentAccountUnvan = QString::fromUtf8(unvan);
        main->session().CurrentAccountHesap = QString::fromUtf8(hesap);
    }

    // What the person does in the voucher window, shown and active as on
    // the screen. `shown` tells whether it came up at all.
    void inVoucher(std::function<void(TFormCariDekont&)> act)
    {
        // The result is read after act has run, so it reflects the button that act clicked. shown
        // stays false when the window never comes up.
        whenShownActive<TFormCariDekont>([this, act](TFormCariDekont& w) {
            shown = true;
            act(w);
            result = w.result();
        });
    }

    // The picker answers with account `id` (chosen in its list).
    void pickerChooses(qint64 id)
    {
        whenShown<TFormCariStokGoster>([id](TFormCariStokGoster& w) {
            // If the account is not in the picker's list, the assertion ends this lambda before
            // BitBtn3Click, so nothing is chosen.
            ASSERT_TRUE(w.locateId(id));
            w.BitBtn3Click();
        });
    }

    QString totals(qint64 cariId)
    {
        // The optional is dereferenced directly; it is only called for the three accounts made in
        // SetUp.
        const AccountTotals t = *ReadAccountTotals(*main->session().db(), cariId);
        return t.Borc.toGroupedText() + " / " + t.Alacak.toGroupedText() + " / " + t.Bakiye.toGroupedText();
    }

    static QString orNull(const Query& q, const char* column)
    {
        // A NULL column reads "NULL", so the empty side of a voucher (Alacak on a debit) is told
        // apart from an amount of 0,00.
        return q.isNull(column) ? QStringLiteral("NULL") : q.money(column).toGroupedText();
    }

    // "Tur|Aciklama|Borc|Alacak|VadeTarihi|CariID|VirCariID|Kod" of the rows, in ID order.
    QStringList rows()
    {
        QStringList list;
        // Ordering by ID keeps the two rows of a transfer in the order they were written.
        Query q = main->session().db()->query("select * from Data order by ID");
        while (q.next())
            list << QStringList{q.text("Tur"),
                                q.text("Aciklama"),
                                orNull(q, "Borc"),
                                orNull(q, "Alacak"),
                                q.isNull("VadeTarihi") ? QStringLiteral("NULL")
                                                       : q.date("VadeTarihi").toString(Qt::ISODate),
                                QString::number(q.integer("CariID")),
                                q.isNull("VirCariID") ? QStringLiteral("NULL") : QString::number(q.integer("VirCariID")),
                                q.isNull("Kod") ? QStringLiteral("NULL") : QString::number(q.integer("Kod"))}
                        .join(u'|');
        return list;
    }

    // The highest ID is the row written last; for a transfer it is the second row of the pair.
    qint64 lastId() { return main->session().db()->scalarInt("select max(ID) from Data"); }

    std::unique_ptr<TForm1> main;
    bool shown = false;
    int result = -1;
};

} // namespace

// A 600 debit on AHMET, whose limit is 500, asks the risk question once and is then saved. The
// typed "Kira'!" is stored as "Kira". The row fills Borc only, with no due date, no transfer
// account and no Kod, and the totals become 600/0/600.
TEST_F(VoucherWindow, ADebitOverTheRiskLimitAsksTheExactQuestionAndPostsOneSide)
{
    inVoucher([&](TFormCariDekont& w) {
        EXPECT_EQ(QStringLiteral("Borç Dekontu"), w.windowTitle());
        EXPECT_EQ(w.TabCari, w.PageControl1->currentWidget());
        EXPECT_TRUE(w.PanelCari->isEnabled());
        EXPECT_EQ(QStringLiteral("AHMET"), w.EditCari->text());
        EXPECT_EQ(QDate::currentDate(), w.DateTimePicker1->date());
        EXPECT_TRUE(w.CheckBox3->isEnabled());
        EXPECT_EQ(QStringLiteral("YOK"), w.DateTimePicker5->text());
        typeNumber(w.DBEdit1, "600");
        w.Edit1->setFocus();
        QTest::keyClicks(w.Edit1, "Kira'!");
        click(w.BitBtn2);
    });
    OpenAccountVoucher(*main, AccountSlipKind::Borc);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringList{RiskQuestion500}, messages);
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_EQ(QStringList{"Borç Dekontu|Kira|600,00|NULL|NULL|1|NULL|NULL"}, rows());
    EXPECT_EQ(QStringLiteral("600,00 / 0,00 / 600,00"), totals(Ahmet));
}

// Each case opens the window, then answers No to the question raised when saving. The window
// closes Rejected and Data stays empty. 501 is one over AHMET's limit, and 5 on CEMIL meets the
// passive question.
TEST_F(VoucherWindow, CancellingTheRiskOrPassiveQuestionClosesWithoutWriting)
{
    struct Case {
        const char* how;
        qint64 account;
        const char* unvan;
        const char* hesap;
        const char* amount;
        QString question;
    };
    const Case cases[] = {
        {"risk limit", Ahmet, "AHMET", "Aktif", "501", RiskQuestion500},
        {"passive account", Cemil, "CEMIL", "Pasif", "5", PassiveQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        setCurrentAccount(c.account, c.unvan, c.hesap);
        messages.clear();
        shown = false;
        // Set before opening, so the menu's passive question for CEMIL lets the window come up. It
        // is turned to No inside the window, just before saving.
        confirmAnswer = true; // the menu's own passive question is answered OK
        inVoucher([&](TFormCariDekont& w) {
            typeNumber(w.DBEdit1, c.amount);
            confirmAnswer = false;
            click(w.BitBtn2);
        });
        OpenAccountVoucher(*main, AccountSlipKind::Borc);
        ASSERT_TRUE(shown);
        EXPECT_EQ(c.question, messages.last());
        EXPECT_EQ(QDialog::Rejected, result);
        EXPECT_TRUE(rows().isEmpty());
    }
    messages.clear();
    shown = false;
    // CEMIL is still current and confirmAnswer is still false from the last case, so the menu's
    // passive question is refused and no window appears.
    OpenAccountVoucher(*main, AccountSlipKind::Alacak);
    EXPECT_FALSE(shown) << "Cancel on the menu's passive question opens nothing";
    EXPECT_EQ(QStringList{PassiveQuestion}, messages);
}

// An empty amount is refused with a message and the window stays open. An amount of 0 asks: No
// keeps the window and writes nothing, Yes posts a credit of 0,00 with an empty description and
// leaves the totals at zero.
TEST_F(VoucherWindow, TheAmountRefusalsKeepTheWindowOpen)
{
    inVoucher([&](TFormCariDekont& w) {
        click(w.BitBtn2);
        EXPECT_EQ(QStringList{"Tutar Kısmı Boş!"}, messages);
        EXPECT_FALSE(w.isHidden());

        typeNumber(w.DBEdit1, "0");
        confirmAnswer = false;
        click(w.BitBtn2);
        EXPECT_EQ(QStringLiteral("Tutar \"0\" Devam Edilsin Mi?"), messages.last());
        EXPECT_TRUE(rows().isEmpty());
        EXPECT_FALSE(w.isHidden());

        confirmAnswer = true;
        click(w.BitBtn2);
    });
    OpenAccountVoucher(*main, AccountSlipKind::Alacak);
    EXPECT_EQ(QStringList{"Alacak Dekontu||NULL|0,00|NULL|1|NULL|NULL"}, rows()) << "0 is posted after OK";
    EXPECT_EQ(QStringLiteral("0,00 / 0,00 / 0,00"), totals(Ahmet));
}

// Each single-account kind is saved as 120 on AHMET with " Peşin " stored as "Peşin" and today's
// due date. It is then changed to 80, "Vadeli", no due date, on BURAK. Debit kinds fill Borc and
// credit kinds Alacak, so Bakiye is 80 or -80.
TEST_F(VoucherWindow, EachSingleAccountKindNewAndChanged)
{
    struct Case {
        AccountSlipKind kind;
        const char* newRow;
        const char* changedRow;
        const char* totalsAfterChange;
    };
    const Case cases[] = {
        {AccountSlipKind::Borc, "Borç Dekontu|Peşin|120,00|NULL|%1|1|NULL|NULL",
         "Borç Dekontu|Vadeli|80,00|NULL|NULL|2|NULL|NULL", "80,00 / 0,00 / 80,00"},
        {AccountSlipKind::Alacak, "Alacak Dekontu|Peşin|NULL|120,00|%1|1|NULL|NULL",
         "Alacak Dekontu|Vadeli|NULL|80,00|NULL|2|NULL|NULL", "0,00 / 80,00 / -80,00"},
        {AccountSlipKind::AcilisBorc, "Açılış Borç Dekontu|Peşin|120,00|NULL|%1|1|NULL|NULL",
         "Açılış Borç Dekontu|Vadeli|80,00|NULL|NULL|2|NULL|NULL", "80,00 / 0,00 / 80,00"},
        {AccountSlipKind::AcilisAlacak, "Açılış Alacak Dekontu|Peşin|NULL|120,00|%1|1|NULL|NULL",
         "Açılış Alacak Dekontu|Vadeli|NULL|80,00|NULL|2|NULL|NULL", "0,00 / 80,00 / -80,00"},
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Data is emptied and both balances are recomputed, so each kind starts from zero totals.
        runPosting(*main->session().db(), [&] {
            main->session().db()->exec("delete from Data");
            RecomputeAccountBalance(*main->session().db(), Ahmet);
            RecomputeAccountBalance(*main->session().db(), Burak);
        });
        inVoucher([&](TFormCariDekont& w) {
            typeNumber(w.DBEdit1, "120");
            w.Edit1->setText(QStringLiteral(" Peşin "));
            w.CheckBox3->click(); // "Vade Tarihi Ekle": today
            EXPECT_TRUE(w.DateTimePicker5->isEnabled());
            click(w.BitBtn2);
        });
        OpenAccountVoucher(*main, c.kind);
        // %1 in the expected new row is today's ISO date, the date the due-date box takes when
        // checked.
        ASSERT_EQ(QStringList{QString::fromUtf8(c.newRow).arg(today)}, rows());
        EXPECT_EQ(QStringLiteral("0,00 / 0,00 / 0,00"), totals(Burak));

        // Changed: another amount and description, the due date removed,
        // moved to BURAK with the picker (F6).
        inVoucher([&](TFormCariDekont& w) {
            EXPECT_EQ(accountSlipKindInfo(c.kind).title + " Değiştir", w.windowTitle());
            // On a changed voucher the box reads "Vade Tarini Sil", and clicking it removes the
            // due date the row had.
            EXPECT_EQ(QStringLiteral("Vade Tarini Sil"), w.CheckBox3->text());
            EXPECT_EQ(QDate::currentDate(), w.DateTimePicker5->date());
            EXPECT_EQ(QStringLiteral("Peşin"), w.Edit1->text());
            EXPECT_EQ(std::optional<Money>(Money::fromParts(120, 0)), w.DBEdit1->value());
            typeNumber(w.DBEdit1, "80");
            w.Edit1->setText(QStringLiteral("Vadeli"));
            w.CheckBox3->click();
            // The picker handler is set before F6 opens the picker, and it answers with BURAK.
            pickerChooses(Burak);
            QTest::keyClick(w.Edit1, Qt::Key_F6);
            EXPECT_EQ(QStringLiteral("BURAK"), w.EditCari->text());
            click(w.BitBtn2);
        });
        OpenAccountVoucherChange(*main, lastId());
        EXPECT_EQ(QStringList{QString::fromUtf8(c.changedRow)}, rows());
        // AHMET's totals return to zero because the changed row moved to BURAK.
        EXPECT_EQ(QStringLiteral("0,00 / 0,00 / 0,00"), totals(Ahmet)) << "the account the row left";
        EXPECT_EQ(QString::fromUtf8(c.totalsAfterChange), totals(Burak));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
}

// After 400 is posted, a change to 450 asks nothing: the old 400 is not counted on top, since 400
// + 450 = 850 would exceed 500. A change to 501 exceeds 500 alone, asks, and after No the row
// stays at 450.
TEST_F(VoucherWindow, RaisingAChangedDebitAsksWithTheOldAmountCountedOnce)
{
    inVoucher([&](TFormCariDekont& w) {
        typeNumber(w.DBEdit1, "400");
        click(w.BitBtn2);
    });
    OpenAccountVoucher(*main, AccountSlipKind::Borc);
    ASSERT_EQ(QStringLiteral("400,00 / 0,00 / 400,00"), totals(Ahmet));

    inVoucher([&](TFormCariDekont& w) {
        typeNumber(w.DBEdit1, "450");
        click(w.BitBtn2);
    });
    OpenAccountVoucherChange(*main, lastId());
    EXPECT_TRUE(messages.isEmpty()) << "450 stays within 500";
    EXPECT_EQ(QStringLiteral("450,00 / 0,00 / 450,00"), totals(Ahmet));

    confirmAnswer = false;
    inVoucher([&](TFormCariDekont& w) {
        typeNumber(w.DBEdit1, "501");
        click(w.BitBtn2);
    });
    OpenAccountVoucherChange(*main, lastId());
    EXPECT_EQ(QStringList{RiskQuestion500}, messages);
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_EQ(QStringLiteral("450,00 / 0,00 / 450,00"), totals(Ahmet));
}

// A debit transfer receives on AHMET. An empty giving side is refused, then the same account on
// both sides is refused, then BURAK gives 250,50. Both rows share the Kod taken from
// SonEklenenCariKod + 1, and each row's VirCariID names the other side.
TEST_F(VoucherWindow, ATransferPickedSavedChangedAndItsRefusals)
{
    const qint64 kodBefore = main->session().db()->scalarInt("select SonEklenenCariKod from Kontrol");
    inVoucher([&](TFormCariDekont& w) {
        EXPECT_EQ(QStringLiteral("Virman Borç Dekontu"), w.windowTitle());
        EXPECT_EQ(w.TabVirman, w.PageControl1->currentWidget());
        EXPECT_TRUE(w.PanelVirman->isEnabled());
        EXPECT_EQ(QStringLiteral("AHMET"), w.EditGiren->text()) << "kind 3: the list's account receives";
        EXPECT_TRUE(w.EditCikan->text().isEmpty());
        EXPECT_TRUE(w.CheckBox4->isChecked());

        typeNumber(w.DBEdit2, "250,50");
        click(w.BitBtn4);
        EXPECT_EQ(QStringList{"\"Ünvan\" Girişi Boş."}, messages);

        pickerChooses(Ahmet);
        click(w.EditCikan);
        click(w.BitBtn4);
        EXPECT_EQ(QStringLiteral("Seçilenler Aynı Cari."), messages.last());

        pickerChooses(Burak);
        click(w.EditCikan);
        EXPECT_EQ(QStringLiteral("BURAK"), w.EditCikan->text());
        QTest::keyClicks(w.Edit4, "Mahsup");
        w.CheckBox2->click();
        messages.clear();
        click(w.BitBtn4);
    });
    OpenAccountVoucher(*main, AccountSlipKind::VirmanBorc);
    // Both rows of the pair are expected to carry this one code.
    const QString kod = QString::number(kodBefore + 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // Each description ends with the other side's title in brackets: BURAK's credit row names
    // AHMET, and AHMET's debit row names BURAK.
    EXPECT_EQ((QStringList{"Virman Borç Dekontu|Mahsup ( AHMET ) |NULL|250,50|NULL|2|1|" + kod,
                           "Virman Borç Dekontu|Mahsup ( BURAK ) |250,50|NULL|NULL|1|2|" + kod}),
              rows());
    EXPECT_EQ(kodBefore + 1, main->session().db()->scalarInt("select SonEklenenCariKod from Kontrol"));
    EXPECT_EQ(QStringLiteral("0,00 / 250,50 / -250,50"), totals(Burak));
    EXPECT_EQ(QStringLiteral("250,50 / 0,00 / 250,50"), totals(Ahmet));
    // With CheckBox2 clicked before saving, the test expects the description in Temp as well.
    EXPECT_EQ(QStringLiteral("Mahsup"), main->session().db()->scalarText("select Aciklama from Temp"));

    // Opened from either row, the sides are the same; the change moves the
    // receiving side to CEMIL.
    for (const qint64 id : {lastId() - 1, lastId()}) {
        inVoucher([&](TFormCariDekont& w) {
            EXPECT_EQ(QStringLiteral("Virman Borç Dekontu Değiştir"), w.windowTitle());
            EXPECT_EQ(QStringLiteral("BURAK"), w.EditCikan->text());
            EXPECT_EQ(QStringLiteral("AHMET"), w.EditGiren->text());
            // The bracketed counterpart title is not shown back in the description box.
            EXPECT_EQ(QStringLiteral("Mahsup "), w.Edit4->text()) << "without the counterpart title";
            w.BitBtn3->click();
        });
        OpenAccountVoucherChange(*main, id);
    }
    inVoucher([&](TFormCariDekont& w) {
        typeNumber(w.DBEdit2, "300");
        pickerChooses(Cemil);
        click(w.EditGiren);
        click(w.BitBtn4);
    });
    // CEMIL is passive, so the picker asks. Yes must be set before the call that opens the window,
    // because the question comes while it is open.
    confirmAnswer = true; // the picker's passive question
    OpenAccountVoucherChange(*main, lastId());
    EXPECT_EQ((QStringList{"Virman Borç Dekontu|Mahsup ( CEMIL ) |NULL|300,00|NULL|2|3|" + kod,
                           "Virman Borç Dekontu|Mahsup ( BURAK ) |300,00|NULL|NULL|3|2|" + kod}),
              rows());
    EXPECT_EQ(QStringLiteral("0,00 / 0,00 / 0,00"), totals(Ahmet)) << "the side the pair left";
    EXPECT_EQ(QStringLiteral("0,00 / 300,00 / -300,00"), totals(Burak));
    EXPECT_EQ(QStringLiteral("300,00 / 0,00 / 300,00"), totals(Cemil));
    // The change keeps the pair's code, so SonEklenenCariKod is not moved again.
    EXPECT_EQ(kodBefore + 1, main->session().db()->scalarInt("select SonEklenenCariKod from Kontrol"));
}

// A zero credit transfer between AHMET and BURAK is saved with CheckBox4 off. It is then changed
// to 100 through the window.
TEST_F(VoucherWindow, AZeroTransferIsChangedThroughTheWindow)
{
    inVoucher([&](TFormCariDekont& w) {
        pickerChooses(Burak);
        click(w.EditGiren);
        typeNumber(w.DBEdit2, "0");
        w.CheckBox4->setChecked(false);
        click(w.BitBtn4);
    });
    OpenAccountVoucher(*main, AccountSlipKind::VirmanAlacak);
    ASSERT_EQ(2, rows().size());

    inVoucher([&](TFormCariDekont& w) {
        EXPECT_EQ(std::optional<Money>(Money()), w.DBEdit2->value());
        typeNumber(w.DBEdit2, "100");
        click(w.BitBtn4);
    });
    OpenAccountVoucherChange(*main, lastId());
    // The only zero question comes from the first save. The change to 100 asks nothing, and AHMET
    // gets Alacak 100 while BURAK gets Borc 100.
    EXPECT_EQ(QStringList{"Tutar \"0\" Devam Edilsin Mi?"}, messages) << "asked for the new transfer only";
    EXPECT_EQ(QStringLiteral("0,00 / 100,00 / -100,00"), totals(Ahmet));
    EXPECT_EQ(QStringLiteral("100,00 / 0,00 / 100,00"), totals(Burak));
}

TEST_F(VoucherWindow, ARowOfAnotherKindOpensNothingAndIsReported)
{
    runPosting(*main->session().db(), [&] {
        // The row's kind, "Satış Faturası", is not one of the voucher kinds, so the change call
        // opens no window and only the report message is expected.
        main->session().db()->exec("insert into Data (Tur,Borc,CariID) values ('Satış Faturası',10,1)");
    });
    OpenAccountVoucherChange(*main, lastId());
    EXPECT_FALSE(shown);
    EXPECT_EQ(QStringList{"1bilmynislm_cdg_Satış Faturası_"}, messages);
}

// Three templates are stored. Typing "kira n" leaves only "Kira Nisan", and Return copies it into
// both description boxes. Listing all again and deleting the third row removes "Elektrik" from
// Temp. BitBtn1 then closes without writing.
TEST_F(VoucherWindow, TemplatesAreSearchedPickedAndDeleted)
{
    runPosting(*main->session().db(), [&] {
        main->session().db()->exec("insert into Temp (TurID,Aciklama) values (NULL,'Kira Mart'),(NULL,'Kira Nisan'),"
                         "(5,'Elektrik')");
    });
    inVoucher([&](TFormCariDekont& w) {
        EXPECT_EQ(QStringLiteral("Kayıtlı Şablon Açıklamalar"), w.DBGrid1->horizontalHeaderItem(0)->text());
        EXPECT_EQ(3, w.DBGrid1->rowCount());
        QTest::keyClicks(w.Edit1, "kira n");
        ASSERT_EQ(1, w.DBGrid1->rowCount());
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(QStringLiteral("Kira Nisan"), w.Edit1->text());
        EXPECT_EQ(QStringLiteral("Kira Nisan"), w.Edit4->text());

        w.MenuHepsiniSirala->trigger();
        ASSERT_EQ(3, w.DBGrid1->rowCount());
        w.DBGrid1->setCurrentCell(2, 0);
        click(w.BitBtn6);
        // After the deletion the grid lists the two templates left and the delete button stays
        // usable.
        EXPECT_EQ(2, w.DBGrid1->rowCount()) << "every other template is listed again";
        EXPECT_TRUE(w.BitBtn6->isEnabled());
        w.BitBtn1->click();
    });
    OpenAccountVoucher(*main, AccountSlipKind::Borc);
    EXPECT_EQ(0, main->session().db()->scalarInt("select count(*) from Temp where Aciklama='Elektrik'"));
    EXPECT_TRUE(rows().isEmpty());
}

// The editor opens with the box's text trimmed, and BitBtn3 takes the edited text back. Escape in
// the editor leaves the box untouched, spaces included. Escape in Edit1 closes the window only on
// key release, as Rejected, with nothing written.
TEST_F(VoucherWindow, TheDescriptionEditorAndEscape)
{
    inVoucher([&](TFormCariDekont& w) {
        w.Edit1->setText(QStringLiteral("  Kısa  "));
        whenShown<DescriptionEditor>([](DescriptionEditor& e) {
            EXPECT_EQ(QStringLiteral("Kısa"), e.Memo7->toPlainText());
            e.Memo7->setPlainText(QStringLiteral("Uzun açıklama"));
            e.BitBtn3->click();
        });
        click(w.BitBtn5);
        EXPECT_EQ(QStringLiteral("Uzun açıklama"), w.Edit1->text());

        w.Edit1->setText(QStringLiteral("  Aynen "));
        whenShown<DescriptionEditor>([](DescriptionEditor& e) {
            e.Memo7->setPlainText(QStringLiteral("Vazgeçildi"));
            QTest::keyClick(&e, Qt::Key_Escape);
        });
        click(w.BitBtn5);
        EXPECT_EQ(QStringLiteral("  Aynen "), w.Edit1->text()) << "Esc leaves the box as it was";

        QTest::keyPress(w.Edit1, Qt::Key_Escape);
        EXPECT_FALSE(w.isHidden()) << "not before the key is released";
        QTest::keyRelease(w.Edit1, Qt::Key_Escape);
        EXPECT_TRUE(w.isHidden());
    });
    OpenAccountVoucher(*main, AccountSlipKind::Alacak);
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_TRUE(rows().isEmpty());
}

// With the company title set to DÜKKAN and BURAK picked, the receipt names BURAK's number and
// title, the amount with the currency setting and an empty due date. receiptReport(true) pads the
// description label at index 6.
TEST_F(VoucherWindow, TheReceiptNamesTheVouchersOwnAccount)
{
    runPosting(*main->session().db(), [&] { main->session().db()->exec("update Sirket set Unvan='DÜKKAN'"); });
    inVoucher([&](TFormCariDekont& w) {
        pickerChooses(Burak);
        click(w.EditCari);
        typeNumber(w.DBEdit1, "1234,5");
        w.Edit1->setText(QStringLiteral("Peşinat"));
        const ListReport r = w.receiptReport(false);
        EXPECT_EQ(QStringLiteral("Makbuz"), r.title);
        EXPECT_EQ(QStringLiteral("Borç Dekontu"), r.heading);
        QStringList lines;
        for (const ReportInfoLine& l : r.infoLines)
            lines << l.label + l.value;
        EXPECT_TRUE(lines.contains("DÜKKAN"));
        EXPECT_TRUE(lines.contains("Cari No: 2")) << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.contains("Cari Ünvan: BURAK"));
        EXPECT_TRUE(lines.contains("Açıklama: Peşinat"));
        EXPECT_TRUE(lines.contains("Tutar : 1.234,50 " + main->session().settings().ParaBirimi));
        EXPECT_TRUE(lines.contains("Düzenleyen: Yönetici"));
        EXPECT_TRUE(lines.contains("Vade Tarihi: "));
        EXPECT_TRUE(w.receiptReport(true).infoLines[6].label == QStringLiteral("Açıklama    "));

        bool previewed = false;
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            previewed = true;
            // The print button is disabled while the preview is open and enabled again once it is
            // rejected.
            EXPECT_FALSE(w.BitBtn19->isEnabled());
            d.reject();
        });
        click(w.BitBtn19);
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(w.BitBtn19->isEnabled());

        // With the user's Rapor field set to "0", BitBtn7 does nothing and adds no message.
        main->session().currentUser().Rapor = QStringLiteral("0");
        click(w.BitBtn7); // no printing right: nothing happens
        w.BitBtn1->click();
    });
    OpenAccountVoucher(*main, AccountSlipKind::Borc);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_TRUE(rows().isEmpty()) << "a receipt writes nothing";
}

TEST_F(VoucherWindow, AFileHeldByAnotherProgramIsToldAndTheSameSaveWorksOnceItIsLetGo)
{
    // The 200 ms busy wait applies to the connection opened next, so the save gives up quickly
    // while another program holds the lock.
    test::BusyTimeout wait(200);
    main->openCompanyFile(); // a connection that waits 200 ms for the file
    test::FileLockHolder other(companyFile());
    ASSERT_TRUE(other.held);
    inVoucher([&](TFormCariDekont& w) {
        typeNumber(w.DBEdit1, "250");
        w.Edit1->setText(QStringLiteral("Kira"));
        click(w.BitBtn2);
        // The busy file gives one message, the window keeps the typed values, and Data stays
        // empty. After the lock is let go, the same click saves once, with totals 250/0/250.
        EXPECT_EQ(QStringList{Shell::FileBusyMessage}, messages) << "one message, though the report shows its texts";
        EXPECT_TRUE(w.isVisible()) << "the window stays open";
        EXPECT_TRUE(w.BitBtn2->isEnabled()) << "for another try";
        EXPECT_EQ(std::optional<Money>(Money::fromParts(250, 0)), w.DBEdit1->value());
        EXPECT_EQ(QStringLiteral("Kira"), w.Edit1->text());
        EXPECT_TRUE(rows().isEmpty()) << "nothing written";

        other.release();
        messages.clear();
        click(w.BitBtn2);
    });
    OpenAccountVoucher(*main, AccountSlipKind::Borc);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(1, rows().size()) << "stored once";
    EXPECT_EQ(QStringLiteral("250,00 / 0,00 / 250,00"), totals(Ahmet));
}

// Each page opens with the focus in its own amount box: DBEdit1 for a single voucher and DBEdit2
// for a transfer.
TEST_F(VoucherWindow, OpensWithTheFocusInTheAmountOfItsPage)
{
    struct Case {
        AccountSlipKind kind;
        bool transfer;
    };
    for (const Case& c : {Case{AccountSlipKind::Borc, false}, Case{AccountSlipKind::VirmanBorc, true}}) {
        SCOPED_TRACE(c.transfer ? "transfer" : "debit");
        shown = false;
        inVoucher([&](TFormCariDekont& w) {
            // Pending events are processed first, so any focus change the window posts while
            // opening has happened before the focus widget is read.
            QApplication::processEvents();
            EXPECT_EQ(c.transfer ? static_cast<QWidget*>(w.DBEdit2) : w.DBEdit1, QApplication::focusWidget());
            w.reject();
        });
        OpenAccountVoucher(*main, c.kind);
        EXPECT_TRUE(shown);
    }
}
