/*
 * Manages user accounts on three pages of one stack: the list, the page that adds or changes a
 * user, and the rights page. loadList refills m_users from the database and writes it into the
 * table row by row. selectedUser maps the table's current row back to that vector, and the change,
 * delete and rights actions act on the result. UserWindowMode, set when the user page opens,
 * decides whether "Kaydet" adds or changes. In first-user mode the back button is hidden and a
 * successful add accepts the dialog. Every control has the dialog as its event filter, so
 * releasing Escape anywhere clicks "Çıkış".
 */
#include "app/windows/TFormKullanicilar.h"

#include "app/windows/MainWindow.h"
#include "store/Database.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// An entry's index is the stored level: ButtonYetkilerClick sets each combo to rights.areas[i],
// and BitBtn8Click writes currentIndex() back. So 0 is Oku, 1 is Oku / Yaz and 2 is Oku / Yaz /
// Sil.
const QStringList kAreaEntries = {QStringLiteral("Oku"), QStringLiteral("Oku / Yaz"), QStringLiteral("Oku / Yaz / Sil")};

// The label of each right on the rights page, in the order of
// UserRights::areaColumns(); the first seven form the left column.
const std::array<const char*, UserRights::AreaCount> kAreaLabels = {
    "Fatura İşlemleri         :",  "İrsaliye İşlemleri       :", "Sipariş İşlemleri         :",
    "Teklif İşlemleri          :", "Çek-Senet İşlemleri  :",      "Cari Kart İşlemleri     :",
    "Cari Hesap İşlemleri :",      "Stok Kart İşlemleri       :", "Stok Hesap İşlemleri   :",
    "Banka Kart İşlemleri    :",   "Banka Hesap İşlemleri:",      "Kasa Kart İşlemleri       :",
    "Kasa Hesap İşlemleri   :"};
// Trace for buildRightsPage: areas 0–6 go in rows 0–6 of columns 0–1. Areas 7–12 go in rows 0–5 of
// columns 2–3 (i % 7). Row 6 of the right side is left for Rapor.
constexpr int kLeftColumnRows = 7;

// The item is handed to the table by setItem, which then owns it.
QTableWidgetItem* cell(const QString& text, bool centred)
{
    auto* item = new QTableWidgetItem(text);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

TFormKullanicilar::TFormKullanicilar(TForm1& main, QWidget* parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("FormKullanicilar"));
    setWindowTitle(QStringLiteral("Kullanıcılar"));
    resize(680, 440);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    buildListPage();
    buildUserPage();
    buildRightsPage();
    // findChildren searches the whole tree, so this must follow the three build calls for the
    // boxes, combos and buttons made there to be filtered.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);

    // db() throws when no company file is open; nothing here catches it.
    loadList();
    showListPage();
}

// --- building the pages -----------------------------------------------------

QVBoxLayout* TFormKullanicilar::addPage(QWidget*& page, const QString& name, const QString& title)
{
    // Created without a parent; addWidget reparents the box into the stack.
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    PageControl1->addWidget(box);
    // The out-parameter is set before returning because the builders parent their widgets to the
    // page, and addRightCombo relies on PageRights already being set.
    page = box;
    return new QVBoxLayout(box);
}

QPushButton* TFormKullanicilar::addButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // Enter in a box must not press a button of the dialog.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* TFormKullanicilar::addBox(QWidget* page, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(page);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // Each edit passes through rejectQuote, which empties the box when RejectQuoteInSearchText
    // returns true.
    connect(box, &QLineEdit::textChanged, this, [this, box] { rejectQuote(box); });
    return box;
}

QToolButton* TFormKullanicilar::addMaskToggle(QLineEdit* box, const QString& name)
{
    // A password box starts masked; checking the toggle shows its text in plain form.
    box->setEchoMode(QLineEdit::Password);
    auto* toggle = new QToolButton(box->parentWidget());
    toggle->setObjectName(name);
    toggle->setText(QStringLiteral("abc"));
    toggle->setCheckable(true);
    // NoFocus keeps the typing focus in the box when the toggle is clicked.
    toggle->setFocusPolicy(Qt::NoFocus);
    connect(toggle, &QToolButton::toggled, box,
            [box](bool shown) { box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    return toggle;
}

QComboBox* TFormKullanicilar::addRightCombo(const QString& column, const QStringList& entries)
{
    // The combo is placed on PageRights, so buildRightsPage must have called addPage first. Its
    // object name is "Combo" followed by the column name.
    auto* combo = new QComboBox(PageRights);
    combo->setObjectName(QStringLiteral("Combo") + column);
    combo->addItems(entries);
    return combo;
}

void TFormKullanicilar::buildListPage()
{
    QVBoxLayout* page = addPage(PageList, QStringLiteral("PageList"), QStringLiteral("Kullanıcı Hesapları"));

    TableUsers = new QTableWidget(0, 4, PageList);
    TableUsers->setObjectName(QStringLiteral("TableUsers"));
    TableUsers->setHorizontalHeaderLabels({QStringLiteral("Kullanıcı No"), QStringLiteral("Kullanıcı Adı"),
                                           QStringLiteral("Adı Soyadı"), QStringLiteral("Kullanıcı Türü")});
    TableUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    TableUsers->verticalHeader()->hide();
    TableUsers->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(TableUsers);

    ButtonEkle = addButton(QStringLiteral("ButtonEkle"), QStringLiteral("Ekle"));
    ButtonDegistir = addButton(QStringLiteral("ButtonDegistir"), QStringLiteral("Değiştir"));
    ButtonSil = addButton(QStringLiteral("ButtonSil"), QStringLiteral("Sil"));
    ButtonYetkiler = addButton(QStringLiteral("ButtonYetkiler"), QStringLiteral("Yetkiler"));
    ButtonCikis = addButton(QStringLiteral("ButtonCikis"), QStringLiteral("Çıkış"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonEkle, ButtonDegistir, ButtonSil, ButtonYetkiler})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ButtonCikis);
    page->addLayout(buttons);

    connect(ButtonEkle, &QPushButton::clicked, this, &TFormKullanicilar::ButtonEkleClick);
    connect(ButtonDegistir, &QPushButton::clicked, this, &TFormKullanicilar::ButtonDegistirClick);
    connect(ButtonSil, &QPushButton::clicked, this, &TFormKullanicilar::ButtonSilClick);
    connect(ButtonYetkiler, &QPushButton::clicked, this, &TFormKullanicilar::ButtonYetkilerClick);
    // "Çıkış" closes the dialog as rejected; a released Escape clicks it as well.
    connect(ButtonCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormKullanicilar::buildUserPage()
{
    QVBoxLayout* page = addPage(PageUser, QStringLiteral("PageUser"), QStringLiteral("Kullanıcı Ekle"));

    Label20 = new QLabel(QStringLiteral("İlk Şifrenizi Oluşturun"), PageUser);
    Label20->setObjectName(QStringLiteral("Label20"));
    // Shown only in first-user mode, by showNewUserPage.
    Label20->hide();
    page->addWidget(Label20);

    EditAdSoyad = addBox(PageUser, QStringLiteral("EditAdSoyad"), 25);
    EditKullaniciAdi = addBox(PageUser, QStringLiteral("EditKullaniciAdi"), 15);
    EditSifre = addBox(PageUser, QStringLiteral("EditSifre"), 15);
    EditSifreTekrar = addBox(PageUser, QStringLiteral("EditSifreTekrar"), 15);
    ButtonSifreGoster = addMaskToggle(EditSifre, QStringLiteral("ButtonSifreGoster"));
    ButtonSifreTekrarGoster = addMaskToggle(EditSifreTekrar, QStringLiteral("ButtonSifreTekrarGoster"));

    auto withToggle = [](QLineEdit* box, QToolButton* toggle) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(toggle);
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ad Soyad :"), EditAdSoyad);
    form->addRow(QStringLiteral("Kullanıcı Adı :"), EditKullaniciAdi);
    form->addRow(QStringLiteral("Kullanıcı Şifresi :"), withToggle(EditSifre, ButtonSifreGoster));
    form->addRow(QStringLiteral("Kullanıcı Şifresi (Tekrar) :"), withToggle(EditSifreTekrar, ButtonSifreTekrarGoster));
    page->addLayout(form);
    page->addStretch();

    BitBtn5 = addButton(QStringLiteral("BitBtn5"), QStringLiteral("Geri Dön"));
    ButtonKaydet = addButton(QStringLiteral("ButtonKaydet"), QStringLiteral("Kaydet"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn5);
    buttons->addStretch();
    buttons->addWidget(ButtonKaydet);
    page->addLayout(buttons);

    connect(BitBtn5, &QPushButton::clicked, this, &TFormKullanicilar::showListPage);
    connect(ButtonKaydet, &QPushButton::clicked, this, &TFormKullanicilar::ButtonKaydetClick);
}

void TFormKullanicilar::buildRightsPage()
{
    QVBoxLayout* page = addPage(PageRights, QStringLiteral("PageRights"), QStringLiteral("Yetkiler"));

    auto* grid = new QGridLayout;
    for (int i = 0; i < UserRights::AreaCount; ++i) {
        ComboAreas[i] = addRightCombo(QString::fromLatin1(UserRights::areaColumns()[i]), kAreaEntries);
        const int row = i % kLeftColumnRows;
        const int column = i < kLeftColumnRows ? 0 : 2;
        grid->addWidget(new QLabel(QString::fromUtf8(kAreaLabels[i]), PageRights), row, column);
        grid->addWidget(ComboAreas[i], row, column + 1);
    }
    // Here too the index is the stored value; a stored 2 shows as the empty third entry.
    ComboRapor = addRightCombo(QStringLiteral("Rapor"), {QStringLiteral("Yetki Yok"), QStringLiteral("Oku / Yaz"), QString()});
    // The Rapor label and combo go in row 6 of columns 2–3, below the last right-column area.
    grid->addWidget(new QLabel(QStringLiteral("Rapor İşlemleri            :"), PageRights), kLeftColumnRows - 1, 2);
    grid->addWidget(ComboRapor, kLeftColumnRows - 1, 3);
    page->addLayout(grid);

    // Written with the rights but not offered to the administrator.
    ComboIstatistik = addRightCombo(QStringLiteral("Istatistik"), {QStringLiteral("Yetki Yok"), QStringLiteral("Oku / Yaz")});
    // The value loaded in ButtonYetkilerClick is read back by BitBtn8Click, so a user's Istatistik
    // right is saved unchanged.
    ComboIstatistik->setEnabled(false);
    ComboIstatistik->hide();
    page->addStretch();

    ButtonYetkiGeriDon = addButton(QStringLiteral("ButtonYetkiGeriDon"), QStringLiteral("Geri Dön"));
    BitBtn8 = addButton(QStringLiteral("BitBtn8"), QStringLiteral("Kaydet"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonYetkiGeriDon);
    buttons->addStretch();
    buttons->addWidget(BitBtn8);
    page->addLayout(buttons);

    connect(ButtonYetkiGeriDon, &QPushButton::clicked, this, &TFormKullanicilar::showListPage);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormKullanicilar::BitBtn8Click);
}

// --- modes and pages ----------------------------------------------------------

void TFormKullanicilar::setMode(Mode mode)
{
    if (mode == Mode::List)
        showListPage();
    else
        showNewUserPage(mode == Mode::FirstUser);
}

void TFormKullanicilar::showListPage()
{
    PageControl1->setCurrentWidget(PageList);
    TableUsers->setFocus();
}

void TFormKullanicilar::showNewUserPage(bool firstUser)
{
    // Kept for AddUser, which passes it on and accepts the dialog after a first-user add.
    m_firstUser = firstUser;
    setWindowTitle(firstUser ? QStringLiteral("İlk Şifrenizi Oluşturun") : QStringLiteral("Kullanıcılar"));
    Label20->setVisible(firstUser);
    BitBtn5->setVisible(!firstUser);
    // Makes ButtonKaydetClick add a new user rather than change the selected one.
    UserWindowMode = QStringLiteral("Yeni");
    for (QLineEdit* box : {EditAdSoyad, EditKullaniciAdi, EditSifre, EditSifreTekrar})
        box->clear();
    PageControl1->setCurrentWidget(PageUser);
    EditAdSoyad->setFocus();
}

// --- the list ---------------------------------------------------------------

Database& TFormKullanicilar::db()
{
    Database* database = m_main.session().db();
    // Each caller's catch block reports this error.
    if (!database)
        throw StoreError(QStringLiteral("Firma dosyası açık değil."));
    return *database;
}

void TFormKullanicilar::loadList(qint64 selectId)
{
    // Replacing m_users invalidates every pointer selectedUser handed out, so callers copy the
    // fields they need first.
    m_users = LoadUsers(db());
    TableUsers->clearContents();
    TableUsers->setRowCount(int(m_users.size()));
    // Trace: loadList(7), with user 7 in row 3, selects row 3. An id not found, or the default,
    // leaves row 0 selected.
    int selectRow = 0;
    for (int row = 0; row < int(m_users.size()); ++row) {
        const UserRow& user = m_users[size_t(row)];
        TableUsers->setItem(row, 0, cell(QString::number(user.id), true));
        TableUsers->setItem(row, 1, cell(user.userName, false));
        TableUsers->setItem(row, 2, cell(user.fullName, false));
        TableUsers->setItem(row, 3, cell(user.kind, true));
        if (user.id == selectId)
            selectRow = row;
    }
    // An empty table gets no selection, so selectedUser returns null and the list buttons do
    // nothing.
    if (!m_users.empty())
        TableUsers->selectRow(selectRow);
}

const UserRow* TFormKullanicilar::selectedUser() const
{
    // Rows are written in m_users order, so the table row is also the vector index. -1 (no current
    // row) is caught below.
    const int row = TableUsers->currentRow();
    if (row < 0 || row >= int(m_users.size()))
        return nullptr;
    return &m_users[size_t(row)];
}

UserInput TFormKullanicilar::typedInput() const
{
    // The fields go in the order full name, user name, password, repeated password.
    return {EditAdSoyad->text(), EditKullaniciAdi->text(), EditSifre->text(), EditSifreTekrar->text()};
}

void TFormKullanicilar::rejectQuote(QLineEdit* box)
{
    if (RejectQuoteInSearchText(box->text(), &m_main))
        box->clear();
}

// --- buttons of the list page ---------------------------------------------------

void TFormKullanicilar::ButtonEkleClick()
{
    showNewUserPage(false);
}

void TFormKullanicilar::ButtonDegistirClick()
{
    const UserRow* user = selectedUser();
    if (!user)
        return;
    // A change fills the boxes from the selected row; the password box gets the stored password
    // and the repeat box starts empty.
    UserWindowMode = QStringLiteral("Degistir");
    EditAdSoyad->setText(user->fullName);
    EditKullaniciAdi->setText(user->userName);
    EditSifre->setText(user->password);
    EditSifreTekrar->clear();
    PageControl1->setCurrentWidget(PageUser);
    EditAdSoyad->setFocus();
}

void TFormKullanicilar::ButtonSilClick()
{
    const UserRow* user = selectedUser();
    if (!user)
        return;
    // Copied because loadList below replaces m_users, and the row pointer would then dangle.
    const qint64 id = user->id;
    // The administrator is refused by the rule, without a question.
    if (id != 1 && !Confirm(QStringLiteral("Kullanıcı Silinsin mi?"), this))
        return;
    // Disabled for the call and enabled again on every path, an exception included, so one click
    // deletes once.
    ButtonSil->setEnabled(false);
    try {
        const UserResult result = DeleteUser(db(), id);
        if (result.saved)
            loadList();
        // The result message is shown whether or not the delete was saved.
        Information(result.message, this);
    } catch (const std::exception& e) {
        m_main.ReportFailure(QStringLiteral("tfksil_"), e, this);
    }
    ButtonSil->setEnabled(true);
}

void TFormKullanicilar::ButtonYetkilerClick()
{
    const UserRow* user = selectedUser();
    if (!user)
        return;
    // User 1 is refused before any rights are loaded.
    if (user->id == 1) {
        Information(QStringLiteral("Yönetici Hesabı Üzerinde Yetkilendirme Yapılamaz.\rYetkilendirme Sonradan "
                                   "Eklenen Kullanıcılar Üzerinde\rYapılabilir."),
                    this);
        return;
    }
    try {
        const UserRights rights = LoadUserRights(db(), user->id);
        for (int i = 0; i < UserRights::AreaCount; ++i)
            ComboAreas[i]->setCurrentIndex(rights.areas[i]);
        ComboRapor->setCurrentIndex(rights.Rapor);
        ComboIstatistik->setCurrentIndex(rights.Istatistik);
    } catch (const std::exception& e) {
        m_main.ReportError(QStringLiteral("tfkyet_"), e);
        // On a load failure the list page stays in front.
        return;
    }
    PageControl1->setCurrentWidget(PageRights);
}

// --- the user page ---------------------------------------------------------------

void TFormKullanicilar::ButtonKaydetClick()
{
    // Any other mode leaves "Kaydet" doing nothing.
    if (UserWindowMode == QLatin1String("Yeni"))
        AddUser();
    else if (UserWindowMode == QLatin1String("Degistir"))
        ChangeUser();
}

void TFormKullanicilar::AddUser()
{
    ButtonKaydet->setEnabled(false);
    try {
        // The ferlo:: qualifier is needed: inside this member, a plain AddUser would find the
        // member itself, not the free function.
        const UserResult result = ferlo::AddUser(db(), typedInput(), m_firstUser);
        if (!result.saved) {
            ButtonKaydet->setEnabled(true);
            Information(result.message, this);
            return;
        }
        loadList();
        Information(result.message, this);
        ButtonKaydet->setEnabled(true);
        // In first-user mode the dialog closes as accepted, with the button already enabled again
        // for any later use.
        if (m_firstUser) {
            accept();
            return;
        }
        showListPage();
    } catch (const std::exception& e) {
        ButtonKaydet->setEnabled(true);
        m_main.ReportFailure(QStringLiteral("tfkyke_"), e, this);
    }
}

void TFormKullanicilar::ChangeUser()
{
    // The table keeps its current row while the user page is in front, so this is the row chosen
    // when "Değiştir" was pressed.
    const UserRow* user = selectedUser();
    if (!user)
        return;
    const qint64 id = user->id;
    // Both values are copied before loadList replaces m_users.
    const QString currentName = user->userName;
    ButtonKaydet->setEnabled(false);
    try {
        const UserResult result = ferlo::ChangeUser(db(), id, currentName, typedInput());
        if (!result.saved) {
            ButtonKaydet->setEnabled(true);
            Information(result.message, this);
            return;
        }
        // The reload keeps the changed user's row selected.
        loadList(id);
        Information(result.message, this);
        ButtonKaydet->setEnabled(true);
        showListPage();
    } catch (const std::exception& e) {
        ButtonKaydet->setEnabled(true);
        m_main.ReportFailure(QStringLiteral("tfkkbd_"), e, this);
    }
}

// --- the rights page ----------------------------------------------------------

void TFormKullanicilar::BitBtn8Click()
{
    // This is still the row whose rights ButtonYetkilerClick loaded, because the list page was
    // hidden meanwhile.
    const UserRow* user = selectedUser();
    if (!user)
        return;
    const qint64 id = user->id;
    UserRights rights;
    for (int i = 0; i < UserRights::AreaCount; ++i)
        rights.areas[i] = ComboAreas[i]->currentIndex();
    rights.Rapor = ComboRapor->currentIndex();
    rights.Istatistik = ComboIstatistik->currentIndex();

    BitBtn8->setEnabled(false);
    try {
        const UserResult result = SaveUserRights(db(), id, rights);
        // Reloading with the id keeps the same row selected after a save.
        if (result.saved)
            loadList(id);
        Information(result.message, this);
    } catch (const std::exception& e) {
        m_main.ReportFailure(QStringLiteral("tfkyet_"), e, this);
    }
    BitBtn8->setEnabled(true);
}

// --- keys -----------------------------------------------------------------------

void TFormKullanicilar::keyPressEvent(QKeyEvent* event)
{
    // Escape acts once released, not on the press as a dialog would. Only a
    // press that no box took (a combo closing its list takes it) counts.
    if (event->key() == Qt::Key_Escape) {
        m_escapeDown = true;
        // Accepting the press keeps QDialog from closing the window on the press.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormKullanicilar::escapeReleased(QKeyEvent* event)
{
    // Auto-repeat releases and releases without a counted press are ignored. For example, when an
    // open combo list takes the press to close itself, m_escapeDown stays false, and the release
    // leaves the dialog open.
    if (event->key() != Qt::Key_Escape || event->isAutoRepeat() || !m_escapeDown)
        return false;
    // Cleared so each press gives one "Çıkış".
    m_escapeDown = false;
    ButtonCikis->click();
    return true;
}

void TFormKullanicilar::keyReleaseEvent(QKeyEvent* event)
{
    if (!escapeReleased(event))
        QDialog::keyReleaseEvent(event);
}

// A box keeps its key releases to itself: the window watches its controls.
bool TFormKullanicilar::eventFilter(QObject* watched, QEvent* event)
{
    // Consuming the release here stops the control from seeing it, and from passing it on a second
    // time.
    if (event->type() == QEvent::KeyRelease && escapeReleased(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace ferlo
