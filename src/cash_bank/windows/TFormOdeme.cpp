/*
 * A modal dialog that pays or collects one document's amount. It builds six tab pages, one per way
 * of paying, a shared date, time and description row, and three buttons, then books with
 * BookPayment inside runPosting when the book button is pressed. The current tab sets m_status
 * through pageChanged, and booking() gathers the boxes, the one chosen cash box and bank, the
 * shared due date and the split parts into a PaymentBooking. The read-only place boxes open
 * pickers through eventFilter, and showPlaces copies the chosen places into every page. A failed
 * booking or plan sets m_failed and leaves only leaving; OpenDocumentPaymentWindow reads
 * bookingFailed and status after the modal run.
 */
#include "cash_bank/windows/TFormOdeme.h"

#include "cash_bank/windows/PlacePickers.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Values.h"
#include "ui/AmountBox.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// A due-date picker shows this until a date is picked.
const QDate NoDueDate(1900, 1, 1);
// The style of the day-count boxes while no due date is picked; dueDatePicked clears it once a
// real date is chosen.
const QString Red = QStringLiteral("color: red;");

QLineEdit* readOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

// The minimum date is NoDueDate itself, so the special value text " " shows in its place and the
// picker looks empty; dueDatePicked treats NoDueDate as no pick at all.
QDateEdit* dueDatePicker(QWidget* parent)
{
    QDateEdit* picker = DatePicker(parent);
    picker->setMinimumDate(NoDueDate);
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(NoDueDate);
    return picker;
}

} // namespace

// The order matters. The pages must exist before the amount, drawer and invoice-total boxes are
// filled. The places are read before showPlaces fills the place boxes. The event filter goes on
// last, so it covers every child made above.
TFormOdeme::TFormOdeme(Shell& shell, const DocumentPaymentRequest& request, InstalmentPlan instalmentPlan,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_shell(shell),
      m_request(request), m_instalmentPlan(std::move(instalmentPlan))
{
    Session& session = shell.session();
    const QString currency = session.settings().ParaBirimi;
    // Direction "Giren" picks the paying captions for the title and the buttons, and any other
    // direction picks the collecting ones; BitBtn3Click uses the same test to choose the plan's
    // side.
    const bool pays = request.state.direction == QLatin1String("Giren");
    setWindowTitle(pays ? QStringLiteral("ÖDEME YÖNTEMİ SEÇİM") : QStringLiteral("TAHSİLAT YÖNTEMİ SEÇİM"));
    auto* layout = new QVBoxLayout(this);

    // The account over the pages.
    auto* title = new GradientPanel(this);
    title->setSettings(&session.ini());
    auto* titleRow = new QHBoxLayout(title);
    auto* caption = new QLabel(QStringLiteral("Cari Hesap :"), title);
    LabelCari = new QLabel(request.unvan, title);
    LabelCari->setToolTip(request.unvan);
    QFont bold = LabelCari->font();
    bold.setBold(true);
    LabelCari->setFont(bold);
    titleRow->addWidget(caption);
    titleRow->addWidget(LabelCari, 1);
    layout->addWidget(title);

    PageControl1 = new QTabWidget(this);
    PageControl1->setUsesScrollButtons(false); // every way of paying in sight
    const char* const captions[] = {"Nakit", "Kredi Kartı", "Havale-Eft", "Çek", "Senet", "Nakit-K.Kartı"};
    // captions[p] is indexed by the enum value, so the Page values must run 0..5 in the captions'
    // order; pageChanged's kinds array depends on the same order.
    for (int p = PageNakit; p <= PageParcali; ++p)
        PageControl1->addTab(makePage(Page(p)), QString::fromUtf8(captions[p]));
    layout->addWidget(PageControl1);

    // One date, time and description for whichever page books.
    auto* shared = new QGridLayout;
    const DateTimeRow when = AddDateTimeRow(*shared, 0, this, QStringLiteral("Tarih :"), QStringLiteral("Saat :"));
    DateTimePicker1 = when.date;
    DateTimePicker2 = when.time;
    DateTimePicker1->setDate(session.today());
    DateTimePicker2->setTime(QTime::currentTime());
    shared->addWidget(new QLabel(QStringLiteral("Açıklama :"), this), 1, 0);
    EditAciklama = TextBox(150, this);
    // %1 takes the document code and %2 the account title, in that order.
    EditAciklama->setText(QStringLiteral("[%1 Kodlu] Fatura İşlemi ( %2 )").arg(request.code).arg(request.unvan));
    shared->addWidget(EditAciklama, 1, 1, 1, 3);
    layout->addLayout(shared);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = PlainButton(pays ? QStringLiteral("Daha Sonra Öde") : QStringLiteral("Daha Sonra Tahsil Et"), this);
    BitBtn2 = PlainButton(pays ? QStringLiteral("Ödemeyi Yap") : QStringLiteral("Tahsil Et"), this);
    BitBtn3 = PlainButton(QStringLiteral("Taksitlendir - Parçalı Veresiye"), this);
    BitBtn3->setToolTip(QStringLiteral("Satışın ya da alacağın belli bir kısmını tahsil-ödeme yapıp geri kalan miktarı "
                                       "veresiye olarak ekleyebilir."));
    // The button is enabled only when a non-empty plan function was given; BitBtn3Click checks
    // this again, because the slot is public.
    BitBtn3->setEnabled(bool(m_instalmentPlan));
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormOdeme::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormOdeme::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormOdeme::BitBtn3Click);

    // The amount and the drawer of the papers; a purchase (kind 1) pays with
    // the shop's own papers.
    for (QLineEdit* box : findChildren<QLineEdit*>(QStringLiteral("Tutar")))
        box->setText(request.amount.toDisplay(currency));
    // On the split page this box shows the rounded total that splitTyped divides. The loop above
    // reaches every box named "Tutar", which makePage's amount helper creates on each of the other
    // five pages.
    EditFaturaTutari->setText(request.amount.toDisplay(currency));
    // Kind 1 puts the shop's own cheque and note texts in the drawer boxes; any other kind puts
    // the account title there.
    const bool ownPapers = request.state.kind == 1;
    EditBorcluCek->setText(ownPapers ? QStringLiteral("Kendi Çekimiz") : request.unvan);
    EditBorcluSenet->setText(ownPapers ? QStringLiteral("Kendi Senedimiz") : request.unvan);

    // The default places of the settings; a card that is not there leaves
    // its boxes empty.
    Database& db = *session.db();
    // When StoredPlaceName finds no card, this returns an empty PaymentPlace with no id and no
    // name, so a missing default leaves the boxes blank instead of failing.
    const auto place = [&db](Ledger ledger, qint64 id) {
        PaymentPlace p;
        if (const std::optional<QString> name = StoredPlaceName(db, ledger, id)) {
            p.id = id;
            p.name = *name;
        }
        return p;
    };
    // A database error here is reported and the window still opens; a place not yet read stays
    // empty.
    try {
        m_cashBox = place(Ledger::Cash, session.settings().VarsayilanKasa);
        m_bank = place(Ledger::Bank, session.settings().VarsayilanBanka);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1fo_fc_"), e);
    }
    showPlaces();
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormOdeme::pageChanged);
    // Connecting after the tabs exist misses the first tab being current, so this call sets
    // m_status to the Nakit kind by hand.
    pageChanged(PageNakit);
    // The filter goes on every child, so Escape, clicks and keys on the place boxes, and focus
    // into the split boxes all reach eventFilter first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    FocusOnShow(*this, [this] { return BitBtn2; });
}

// Each page gets its own form layout. The member pointers are stored as the boxes are made, and
// the cheque and note pages share one branch that writes into the Cek or Senet members according
// to the page.
QWidget* TFormOdeme::makePage(Page page)
{
    auto* sheet = new QWidget(PageControl1);
    auto* form = new QFormLayout(sheet);
    const auto amount = [&] {
        QLineEdit* box = readOnlyBox(sheet);
        box->setObjectName(QStringLiteral("Tutar"));
        box->setAlignment(Qt::AlignRight);
        form->addRow(QStringLiteral("Tutar :"), box);
    };
    switch (page) {
    case PageNakit:
        form->addRow(QStringLiteral("Kasa :"), Edit2 = placeBox(sheet, true));
        amount();
        break;
    case PageKKarti:
        form->addRow(QStringLiteral("Banka :"), Edit4 = placeBox(sheet, false));
        amount();
        break;
    case PageHavale:
        form->addRow(QStringLiteral("Banka :"), Edit6 = placeBox(sheet, false));
        amount();
        break;
    case PageCek:
    case PageSenet: {
        const bool cheque = page == PageCek;
        QLineEdit* drawer = TextBox(100, sheet);
        QDateEdit* due = dueDatePicker(sheet);
        QLineEdit* days = readOnlyBox(sheet);
        days->setStyleSheet(Red);
        days->setFocusPolicy(Qt::NoFocus);
        (cheque ? EditBorcluCek : EditBorcluSenet) = drawer;
        (cheque ? VadeCek : VadeSenet) = due;
        (cheque ? GunCek : GunSenet) = days;
        form->addRow(QStringLiteral("Borçlu :"), drawer);
        amount();
        form->addRow(QStringLiteral("Vade :"), due);
        form->addRow(QStringLiteral("Gün :"), days);
        // Both due pickers call the same slot, which copies the picked date onto the other page as
        // well.
        connect(due, &QDateEdit::dateChanged, this, &TFormOdeme::dueDatePicked);
        break;
    }
    case PageParcali: {
        form->addRow(QStringLiteral("Kasa :"), Edit8 = placeBox(sheet, true));
        form->addRow(QStringLiteral("Banka :"), Edit12 = placeBox(sheet, false));
        const QString currency = m_shell.session().settings().ParaBirimi;
        EditKasaTutar = new AmountBox(sheet);
        EditBankaTutar = new AmountBox(sheet);
        for (AmountBox* box : {EditKasaTutar, EditBankaTutar}) {
            box->setCurrency(currency);
            box->setAlignment(Qt::AlignRight);
        }
        form->addRow(QStringLiteral("Kasa Tutar :"), EditKasaTutar);
        form->addRow(QStringLiteral("Banka Tutar :"), EditBankaTutar);
        EditFaturaTutari = readOnlyBox(sheet);
        EditFaturaTutari->setAlignment(Qt::AlignRight);
        EditFaturaTutari->setFocusPolicy(Qt::NoFocus);
        form->addRow(QStringLiteral("Fatura Tutarı :"), EditFaturaTutari);
        // After the box has read its text (its own handler comes first).
        connect(EditKasaTutar, &QLineEdit::textChanged, this, [this] { splitTyped(EditKasaTutar, EditBankaTutar); });
        // The mirror of the line above: typing the bank part recomputes the cash part.
        connect(EditBankaTutar, &QLineEdit::textChanged, this, [this] { splitTyped(EditBankaTutar, EditKasaTutar); });
        break;
    }
    }
    return sheet;
}

// The box is read-only, so its text comes only from showPlaces. Its object name and tooltip differ
// by kind, and clicks and keys on it are handled in eventFilter.
QLineEdit* TFormOdeme::placeBox(QWidget* parent, bool cash)
{
    QLineEdit* box = readOnlyBox(parent);
    box->setObjectName(cash ? QStringLiteral("Kasa") : QStringLiteral("Banka"));
    box->setToolTip(cash ? QStringLiteral("Kasa Seç (Tıkla ya da Enter)") : QStringLiteral("Banka Seç (Tıkla ya da Enter)"));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// kinds follows the Page order. An index out of range, such as the -1 QTabWidget sends when no tab
// is current, leaves m_status as it was.
void TFormOdeme::pageChanged(int page)
{
    static const QString kinds[] = {TPaymentKind::Nakit, TPaymentKind::KKarti, TPaymentKind::HavaleEft,
                                    TPaymentKind::Cek,   TPaymentKind::Senet,  TPaymentKind::NakitKKarti};
    if (page < PageNakit || page > PageParcali)
        return;
    m_status = kinds[page];
}

// m_settingDue stops re-entry, because setDate on each picker emits dateChanged back into this
// slot. Picking the blank NoDueDate clears m_dueDate, blanks both day counts and turns them red. A
// real date is put on both pickers, and the daysUntil result goes into both day boxes.
void TFormOdeme::dueDatePicked(const QDate& date)
{
    if (m_settingDue)
        return;
    m_settingDue = true;
    const bool picked = date.isValid() && date != NoDueDate;
    m_dueDate = picked ? std::optional<QDate>(date) : std::nullopt;
    for (QDateEdit* due : {VadeCek, VadeSenet})
        due->setDate(picked ? date : NoDueDate);
    const QString days = picked ? QString::number(values::daysUntil(date, m_shell.session().today())) : QString();
    for (QLineEdit* box : {GunCek, GunSenet}) {
        box->setText(days);
        box->setStyleSheet(picked ? QString() : Red);
    }
    m_settingDue = false;
}

// For example, with an amount of 100.00, typing 40 in the cash box sets the bank box to 60.00, and
// typing 150 sets it to -50.00. The setValue on the other box fires its textChanged, and
// m_settingSplit stops that from recomputing in turn.
void TFormOdeme::splitTyped(AmountBox* typed, AmountBox* other)
{
    // The other box's own change comes back here: it is not typed.
    if (m_settingSplit)
        return;
    m_settingSplit = true;
    // An emptied box empties both parts.
    const std::optional<Money> part = typed->value();
    other->setValue(part ? std::optional<Money>(m_request.amount - *part) : std::nullopt);
    m_settingSplit = false;
}

// There is one cash box and one bank for all pages, so a choice made on any page shows on every
// page that has that box.
void TFormOdeme::showPlaces()
{
    for (QLineEdit* box : {Edit2, Edit8})
        box->setText(m_cashBox.name);
    for (QLineEdit* box : {Edit4, Edit6, Edit12})
        box->setText(m_bank.name);
}

void TFormOdeme::pickCashBox()
{
    pickPlace(Ledger::Cash, m_cashBox);
}

void TFormOdeme::pickBank()
{
    pickPlace(Ledger::Bank, m_bank);
}

// A cancelled picker (nullopt) keeps the old place. The name is then read again by id, and an id
// of 0 or a card that is no longer found empties the place. Errors are reported, and showPlaces
// still runs either way.
void TFormOdeme::pickPlace(Ledger ledger, PaymentPlace& place)
{
    try {
        const std::optional<PaymentPlace> chosen = ledger == Ledger::Cash ? PickCashBox(m_shell) : PickBank(m_shell);
        if (chosen)
            place = *chosen;
        // The card may have been changed or deleted in the picker.
        const std::optional<QString> name =
            place.id > 0 ? StoredPlaceName(*m_shell.session().db(), ledger, place.id) : std::nullopt;
        place = name ? PaymentPlace{place.id, *name} : PaymentPlace{};
    } catch (const std::exception& e) {
        m_shell.ReportError(ledger == Ledger::Cash ? QStringLiteral("1fo_ks_") : QStringLiteral("1fo_bs_"), e);
    }
    showPlaces();
}

// Every field is filled whatever the page; dayCount is set only when a due date was picked. The
// drawer comes from the note box only for the Senet kind, and from the cheque box for every other
// kind.
PaymentBooking TFormOdeme::booking() const
{
    PaymentBooking b;
    b.kind = m_status;
    b.stockDirection = m_request.state.direction;
    b.amount = m_request.amount;
    b.tarih = DateTimePicker1->date();
    b.saat = DateTimePicker2->time();
    b.description = EditAciklama->text();
    b.cashBox = m_cashBox;
    b.bank = m_bank;
    b.kasaTutar = EditKasaTutar->value();
    b.bankaTutar = EditBankaTutar->value();
    b.dueDate = m_dueDate;
    if (m_dueDate)
        b.dayCount = values::daysUntil(*m_dueDate, m_shell.session().today());
    b.chequeKind = PaymentChequeKind(m_status, m_request.state.direction);
    b.drawer = (m_status == TPaymentKind::Senet ? EditBorcluSenet : EditBorcluCek)->text();
    b.fistKod = m_request.code;
    b.cariId = m_request.cariId;
    b.unvan = m_request.unvan;
    return b;
}

// An empty m_status tells the opener, through status(), that nothing was booked.
void TFormOdeme::BitBtn1Click()
{
    m_status.clear();
    reject();
}

void TFormOdeme::BitBtn2Click()
{
    // The button is disabled while booking, and this check stops a direct call or a second press
    // from booking twice.
    if (!BitBtn2->isEnabled())
        return;
    BitBtn2->setEnabled(false);
    const PaymentBooking b = booking();
    // A refusal only shows its text and enables the button again, so the user can correct the
    // boxes and retry.
    if (const std::optional<QString> refusal = PaymentRefusal(b)) {
        Information(*refusal, this);
        BitBtn2->setEnabled(true);
        return;
    }
    Database& db = *m_shell.session().db();
    try {
        // Joins the posting of the document: it commits or rolls back.
        runPosting(db, [&] { BookPayment(db, b); });
    } catch (const std::exception& e) {
        // The posting is lost; only leaving is left.
        m_failed = true;
        // The book button stays disabled from above, so after a failure only BitBtn1, Escape or
        // closing remain.
        BitBtn3->setEnabled(false);
        PageControl1->setEnabled(false);
        m_shell.ReportFailure(QStringLiteral("1fobp_"), e, this);
        return;
    }
    // The dialog is accepted only after BookPayment returned without throwing.
    accept();
}

void TFormOdeme::BitBtn3Click()
{
    // Does nothing without a plan or after a failed booking, whose posting is already lost.
    if (!m_instalmentPlan || m_failed)
        return;
    const QString side = m_request.state.direction == QLatin1String("Giren") ? QStringLiteral("Alacak")
                                                                             : QStringLiteral("Borc");
    bool saved = false;
    try {
        saved = m_instalmentPlan(m_request, side);
    } catch (const std::exception& e) {
        // The plan's posting is the document's: it is lost as a booking is.
        m_failed = true;
        BitBtn2->setEnabled(false);
        BitBtn3->setEnabled(false);
        PageControl1->setEnabled(false);
        m_shell.ReportFailure(QStringLiteral("1fotk_"), e, this);
        return;
    }
    // A plan that was not saved leaves the window open on its current page.
    if (!saved)
        return;
    m_status = TPaymentKind::Taksit;
    accept();
}

void TFormOdeme::closeEvent(QCloseEvent* event)
{
    // A close request leaves as the leave button does.
    event->ignore();
    BitBtn1Click();
}

void TFormOdeme::keyPressEvent(QKeyEvent* event)
{
    // Both the press and the release go through TakeEscapeOnRelease, so QDialog's own key handling
    // never sees a key it takes.
    if (!TakeEscapeOnRelease(event, [this] { BitBtn1Click(); }))
        QDialog::keyPressEvent(event);
}

void TFormOdeme::keyReleaseEvent(QKeyEvent* event)
{
    if (!TakeEscapeOnRelease(event, [this] { BitBtn1Click(); }))
        QDialog::keyReleaseEvent(event);
}

bool TFormOdeme::eventFilter(QObject* watched, QEvent* event)
{
    // Escape from any child is handled here, before the child sees it.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1Click(); }))
        return true;
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool cashBox = box == Edit2 || box == Edit8;
    const bool bankBox = box == Edit4 || box == Edit6 || box == Edit12;
    if (cashBox || bankBox) {
        // A click acts on release, and Return, Enter or Space act on key press; returning true
        // keeps the event from the read-only box.
        const bool clicked = event->type() == QEvent::MouseButtonRelease;
        const bool keyed = event->type() == QEvent::KeyPress
                           && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                               || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter
                               || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (clicked || keyed) {
            if (cashBox)
                pickCashBox();
            else
                pickBank();
            return true;
        }
    }
    // Entering a split box starts the split again.
    if (event->type() == QEvent::FocusIn && (watched == EditKasaTutar || watched == EditBankaTutar)) {
        // Both split parts are cleared so the user types one part afresh and splitTyped fills the
        // other.
        EditKasaTutar->setValue(std::nullopt);
        EditBankaTutar->setValue(std::nullopt);
    }
    return QDialog::eventFilter(watched, event);
}

DocumentPaymentResult PaymentWindows::OpenDocumentPaymentWindow(const DocumentPaymentRequest& request)
{
    DocumentPaymentRequest asked = request;
    // The producer net is booked as its save rounds it.
    asked.amount = request.amount.roundedTo2();
    TFormOdeme window(m_shell, asked, instalmentPlan, m_shell.mainWidget());
    ExecModal(window);
    DocumentPaymentResult result;
    result.bookingFailed = window.bookingFailed();
    // After a failed booking the status is empty whatever page was shown, so the opener sees no
    // booked kind.
    result.status = window.bookingFailed() ? QString() : window.status();
    return result;
}

} // namespace ferlo
