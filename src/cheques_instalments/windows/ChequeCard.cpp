/*
 * A modal card for entering or changing one cheque or promissory note paper: dates, account, due
 * date with its day count, drawer, description and amount. OpenChequeCard builds the window and
 * calls prepareNew or prepareChange before showing it, then returns savedId. BitBtn2Click runs the
 * refusal checks, inserts or updates, and accepts the dialog; BitBtn19Click previews a receipt
 * built from the fields as they stand. CardMode holds one of two mode texts and decides between
 * insert and update. An event filter on every child turns account-box clicks into the picker,
 * handles Escape and swallows refused keys. InstallChequeCardItems adds four menu entries that
 * open new cards.
 */
#include "cheques_instalments/windows/ChequeCard.h"

#include "accounts/AccountVoucher.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/AccountPicker.h"
#include "cheques_instalments/ChequeRecord.h"
#include "cheques_instalments/windows/ChequeOperations.h"
#include "session/Session.h"
#include "session/Users.h"
#include "store/Values.h"
#include "ui/AmountBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// The mode is kept as text and compared by equality in BitBtn2Click, so these two values must stay
// distinct.
const QString NewMode = QStringLiteral("Yeni Kayıt");
const QString ChangeMode = QStringLiteral("Kayıt Değiştir");

GradientPanel* panel(Shell& shell, QWidget* parent)
{
    auto* p = new GradientPanel(parent);
    // The lambda holds the shell by reference, so the shell must outlive every panel.
    p->setSettings(&shell.session().ini(), [&shell](const QString& text) { shell.ReportError(text); });
    return p;
}

} // namespace

TFormCekSenet::TFormCekSenet(Shell& shell, QWidget* parent) : QDialog(parent), m_shell(shell)
{
    setFixedSize(492, 354);
    auto* outer = new QVBoxLayout(this);

    Panel3 = panel(shell, this);
    auto* headerLayout = new QHBoxLayout(Panel3);
    Label7 = new QLabel(Panel3);
    Label7->setAlignment(Qt::AlignCenter);
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);
    headerLayout->addWidget(Label7);
    outer->addWidget(Panel3);

    Panel1 = panel(shell, this);
    auto* when = new QGridLayout(Panel1);
    const DateTimeRow row = AddDateTimeRow(*when, 0, Panel1, QStringLiteral("Tarih :"), QStringLiteral("Saat :"));
    DateTimePicker1 = row.date;
    DateTimePicker2 = row.time;
    Edit1 = new QLineEdit(Panel1);
    // Read-only: the account changes only through the picker, opened by a click or F6.
    Edit1->setReadOnly(true);
    Edit1->setCursor(Qt::PointingHandCursor);
    Edit1->setToolTip(QStringLiteral("F6"));
    when->addWidget(new QLabel(QStringLiteral("Cari Hesap :"), Panel1), 1, 0);
    when->addWidget(Edit1, 1, 1, 1, 3);
    outer->addWidget(Panel1);

    Panel2 = panel(shell, this);
    auto* due = new QGridLayout(Panel2);
    DateTimePicker9 = DatePicker(Panel2);
    Edit9 = new QLineEdit(Panel2);
    Edit9->setReadOnly(true);
    due->addWidget(new QLabel(QStringLiteral("Vade :"), Panel2), 0, 0);
    due->addWidget(DateTimePicker9, 0, 1);
    due->addWidget(new QLabel(QStringLiteral("Gün :"), Panel2), 0, 2);
    due->addWidget(Edit9, 0, 3);
    outer->addWidget(Panel2);

    auto* fields = new QGridLayout;
    Edit2 = TextBox(100, this);
    Edit3 = TextBox(100, this);
    DBEdit1 = new AmountBox(this);
    DBEdit1->setCurrency(shell.session().settings().ParaBirimi);
    DBEdit1->setMaxLength(20);
    fields->addWidget(new QLabel(QStringLiteral("Borçlu :"), this), 0, 0);
    fields->addWidget(Edit2, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Açıklama :"), this), 1, 0);
    fields->addWidget(Edit3, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Tutar :"), this), 2, 0);
    fields->addWidget(DBEdit1, 2, 1);
    outer->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn19 = PlainButton(QString(), this);
    SetButtonIcon(BitBtn19, "document-print-preview", QStringLiteral("Makbuz"));
    BitBtn19->setToolTip(QStringLiteral("Makbuz"));
    BitBtn2 = PlainButton(QStringLiteral("Kaydet"), this);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn19);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    outer->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormCekSenet::BitBtn2Click);
    connect(BitBtn19, &QPushButton::clicked, this, &TFormCekSenet::BitBtn19Click);
    // Only a change of the due date recomputes the day count; the other pickers have no handler.
    connect(DateTimePicker9, &QDateEdit::dateChanged, this, &TFormCekSenet::DateTimePicker9Change);
    // Every control: the account box's click, the pickers' typed keys, and
    // Escape, whose release does not travel up from a box.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    FocusOnShow(*this, [this] { return DBEdit1; });
}

void TFormCekSenet::showDayCount(const QString& text, bool chosen)
{
    Edit9->setText(text);
    // Red until a due date is chosen.
    Edit9->setStyleSheet(chosen ? QString() : QStringLiteral("QLineEdit { background-color: rgb(255,0,0); }"));
}

void TFormCekSenet::prepareNew(const QString& kind)
{
    CardMode = NewMode;
    CardKind = kind;
    setWindowTitle(kind);
    Label7->setText(ChequeKindHeader(kind));
    // An own paper's drawer reads the header unless typed over; a received
    // one's becomes the account chosen.
    Edit2->setText(ChequeKindHeader(kind));
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
    {
        // Blocks dateChanged, so setting today's date computes no day count and the box stays red
        // until a due date is picked.
        const QSignalBlocker quiet(DateTimePicker9);
        DateTimePicker9->setDate(now.date());
    }
    showDayCount(QString(), false);
}

void TFormCekSenet::prepareChange(const ChequePaper& paper)
{
    CardMode = ChangeMode;
    CardKind = paper.tur;
    m_paperId = paper.id;
    QString caption = paper.tur + QStringLiteral(" Değiştir");
    Label7->setText(ChequeKindHeader(paper.tur));
    DateTimePicker1->setDate(paper.tarih);
    DateTimePicker2->setTime(paper.saat);
    {
        // The stored day count stays until the due date is changed.
        const QSignalBlocker quiet(DateTimePicker9);
        DateTimePicker9->setDate(paper.vade);
    }
    showDayCount(paper.gunSayisi, true);
    Edit1->setText(paper.unvan);
    // Disabling Panel1 also disables Edit1 through its parent, which is what makes Edit1Click
    // return early for a document's paper. The amount is locked as well.
    if (paper.fistKod) {
        caption += ChequeCardText::FromDocument;
        Panel1->setEnabled(false);
        DBEdit1->setEnabled(false);
    }
    setWindowTitle(caption);
    Edit2->setText(paper.borclu);
    Edit3->setText(paper.aciklama);
    DBEdit1->setValue(paper.tutar);
    // Seeded from the stored paper, so saving without picking again writes the same account back.
    SelectedCariID = paper.cariId;
    SelectedCariUnvan = paper.unvan;
}

ChequePaper TFormCekSenet::paperOfCard() const
{
    ChequePaper p;
    // m_paperId is set only by prepareChange; the insert path saves whatever value it already
    // holds.
    p.id = m_paperId;
    p.tur = CardKind;
    p.tarih = DateTimePicker1->date();
    p.saat = DateTimePicker2->time();
    p.vade = DateTimePicker9->date();
    p.gunSayisi = Edit9->text();
    p.unvan = Edit1->text();
    p.borclu = Edit2->text();
    p.aciklama = Edit3->text();
    p.tutar = DBEdit1->value();
    p.cariId = SelectedCariID;
    return p;
}

bool TFormCekSenet::ValidateCheque()
{
    // Any refusal text is shown and the save or preview stops there.
    if (const std::optional<QString> refusal = ChequeCardRefusal(paperOfCard())) {
        Information(*refusal, this);
        return false;
    }
    return true;
}

void TFormCekSenet::Edit1Click()
{
    // A document's paper keeps its document's account.
    if (!Edit1->isEnabled())
        return;
    try {
        const std::optional<PickedAccount> picked = PickAccount(m_shell);
        if (!picked)
            return;
        SelectedCariID = picked->id;
        SelectedCariUnvan = picked->unvan;
        Edit1->setText(picked->unvan);
        // For received kinds, picking an account overwrites whatever drawer was typed.
        if (IsReceivedChequeKind(CardKind))
            Edit2->setText(picked->unvan);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("tfcse1c_"), e);
    }
}

void TFormCekSenet::DateTimePicker9Change()
{
    // Counted against the session's today, not the system clock.
    showDayCount(QString::number(values::daysUntil(DateTimePicker9->date(), m_shell.session().today())), true);
}

void TFormCekSenet::BitBtn2Click()
{
    Database& db = *m_shell.session().db();
    const bool change = CardMode == ChangeMode;
    try {
        // A change is refused first for a paper no longer open in the file.
        if (change) {
            // The stored paper's status is checked before the fields are validated; a paper that
            // no longer exists gets the Gone text.
            const std::optional<ChequePaper> stored = ReadChequePaper(db, m_paperId);
            const std::optional<QString> refusal =
                stored ? ChequeChangeRefusal(stored->durum) : std::optional<QString>(ChequeCardText::Gone);
            if (refusal) {
                Information(*refusal, this);
                return;
            }
        }
        if (!ValidateCheque())
            return;
        // Disabled against a second click during the save. It is enabled again on a refusal or an
        // error; on success the dialog closes.
        BitBtn2->setEnabled(false);
        const ChequePaper paper = paperOfCard();
        if (change) {
            if (const std::optional<QString> refusal = UpdateChequePaper(db, paper)) {
                BitBtn2->setEnabled(true);
                Information(*refusal, this);
                return;
            }
            // m_saved is what savedId hands back to OpenChequeCard.
            m_saved = paper.id;
        } else {
            m_saved = InsertChequePaper(db, paper);
        }
        accept();
    } catch (const std::exception& e) {
        // The posting has rolled back, the sequence with it; the card stays
        // open with what was typed.
        BitBtn2->setEnabled(true);
        // Reported with the card as parent, so the card stays open over the message.
        m_shell.ReportFailure(change ? QStringLiteral("tfcsuc_") : QStringLiteral("tfcsic_"), e, this);
    }
}

ListReport TFormCekSenet::receiptReport() const
{
    const QString currency = m_shell.session().settings().ParaBirimi;
    const ChequePaper p = paperOfCard();
    auto line = [](const char* caption, const QString& value) {
        return ReportInfoLine{QString::fromUtf8(caption), QStringLiteral(": ") + value};
    };
    ListReport r;
    r.title = QStringLiteral("Makbuz");
    r.heading = CardKind;
    // The company title comes first, with an empty caption. An empty amount prints as a default
    // Money, with grouping and the session currency.
    r.infoLines = {
        {QString(), ReadCompanyRecordUnvan(*m_shell.session().db())},
        line("Tarih", values::shortDate(p.tarih)),
        line("Saat", p.saat.toString(QStringLiteral("HH:mm:ss"))),
        line("Cari No", QString::number(SelectedCariID)),
        line("Cari Ünvan", SelectedCariUnvan),
        line("Borçlu", p.borclu.trimmed()),
        line("Vade", values::shortDate(p.vade)),
        line("Açıklama", p.aciklama.trimmed()),
        line("Tutar", p.tutar.value_or(Money()).toGroupedText() + QLatin1Char(' ') + currency),
        line("Düzenleyen", m_shell.session().currentUser().AdSoyad),
    };
    return r;
}

void TFormCekSenet::BitBtn19Click()
{
    // Validation and the report builder are passed as callbacks, not as results, so both run on
    // the fields as PreviewVoucherReceipt finds them.
    PreviewVoucherReceipt(
        m_shell, BitBtn19, this, [this] { return ValidateCheque(); }, [this] { return receiptReport(); },
        QStringLiteral("tfcsbb19c_"));
}

void TFormCekSenet::keyPressEvent(QKeyEvent* event)
{
    // Escape clicks the cancel button, as in the release handler and the event filter.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return;
    // F6 opens the account picker exactly as a click on the box does.
    if (event->key() == Qt::Key_F6) {
        Edit1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormCekSenet::keyReleaseEvent(QKeyEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return;
    QDialog::keyReleaseEvent(event);
}

bool TFormCekSenet::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the press, so the read-only box only opens the picker.
    if (watched == Edit1 && event->type() == QEvent::MouseButtonPress) {
        Edit1Click();
        return true;
    }
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return true;
    // Dates and times are picked, never typed.
    if (RefusedVoucherKey(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- openers --------------------------------------------------------------

std::optional<qint64> OpenChequeCard(Shell& shell, int mode, const QString& kind, qint64 id)
{
    try {
        TFormCekSenet window(shell, shell.mainWidget());
        // Mode 2 opens the paper `id` for change; any other mode opens a new card of `kind`, and
        // `id` is then unused.
        if (mode == 2) {
            const std::optional<ChequePaper> paper = ReadChequePaper(*shell.session().db(), id);
            // A paper that no longer exists opens no window.
            if (!paper)
                return std::nullopt;
            window.prepareChange(*paper);
        } else {
            window.prepareNew(kind);
        }
        ExecModal(window);
        return window.savedId();
    } catch (const std::exception& e) {
        // The views are refreshed before the error is reported.
        shell.RefreshViews();
        shell.ReportError(QStringLiteral("tf1occ_"), e);
        return std::nullopt;
    }
}

void InstallChequeCardItems(Shell& shell)
{
    ListTab* accounts = shell.list(QString::fromLatin1(AccountListName));
    // Without the account list no menu is added.
    if (!accounts)
        return;
    QMenu* menu = accounts->popup->addMenu(QStringLiteral("Çek - Senet İşlemleri"));
    const std::pair<const char*, QString> items[] = {{"Alınan Çek", ChequeKind::CekGirisi},
                                                     {"Verilen Çek", ChequeKind::CekCikisi},
                                                     {"Alınan Senet", ChequeKind::SenetGirisi},
                                                     {"Verilen Senet", ChequeKind::SenetCikisi}};
    for (const auto& [caption, kind] : items) {
        // kind is copied into the lambda, but shell is held by reference and must outlive the
        // menu.
        menu->addAction(QString::fromUtf8(caption), accounts, [&shell, kind] {
            // Without the right the item does nothing, as the tool bar.
            if (!MayAddOrChange(shell.session().currentUser().CekSenet))
                return;
            // Mode 1 opens a new card of this item's kind.
            OpenChequeCard(shell, 1, kind);
        });
    }
}

} // namespace ferlo
