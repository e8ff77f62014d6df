/*
 * Builds the account mode of the shared picker window: its columns, the grey colouring of passive
 * rows, the choice handling and the search bar that narrows the list. AccountPickerSearch turns
 * the state of four combo boxes and a text box into a query through BuildAccountListQuery and
 * hands it to the window's search. The m_adjusting flag stops searches while the bar changes its
 * own boxes. Choosing a row writes the account's id and title into the session, and PickAccount
 * reads them back from there once OpenPicker reports a choice, so those session fields carry the
 * result from mode.choose to the caller.
 */
#include "accounts/windows/AccountPicker.h"

#include "accounts/AccountSearch.h"
#include "accounts/windows/TForm2.h"
#include "session/Session.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace ferlo {

namespace {

// Captions of the field box, compared with ComboBox2's current text; each comparison below only
// matches when these texts equal entries of AccountSearch::fields() exactly.
const QString FieldTitle = QStringLiteral("Ünvana Göre");
const QString FieldContact = QStringLiteral("Yetkiliye Göre");
const QString FieldNumber = QStringLiteral("Cari NO ya Göre");
const QString FieldGsm = QStringLiteral("GSM ye Göre");
const QString FieldCity = QStringLiteral("İle Göre");
const QString FieldDistrict = QStringLiteral("İlçeye Göre");

// The box is filled before it is returned, so its first item is current and the caller's later
// setCurrentText or setCurrentIndex picks from these items.
QComboBox* makeCombo(const QStringList& items, const QString& hint, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setToolTip(hint);
    return box;
}

} // namespace

// The text box gets stretch 1 so it takes all spare width of the bar; the three narrowing boxes
// share one handler, while the field box has its own because it also reconfigures the others
// before searching.
AccountPickerSearch::AccountPickerSearch(TFormCariStokGoster& window) : PickerSearchBar(&window), m_window(window)
{
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    ComboBox2 = makeCombo(AccountSearch::fields(), QStringLiteral("Arama Alanı"), this);
    ComboBox2->setCurrentText(FieldTitle);
    ComboBox3 = makeCombo(AccountSearch::positions(), QStringLiteral("Arama Şekli"), this);
    ComboBox4 = makeCombo(AccountSearch::states(), QStringLiteral("Hesap Durumu"), this);
    ComboBox5 = makeCombo(AccountSearch::balances(), QStringLiteral("Bakiye Durumu"), this);
    Edit2 = makeSearchBox();
    Button3 = makeReloadButton();
    m_digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    bar->addWidget(ComboBox2);
    bar->addWidget(ComboBox3);
    bar->addWidget(ComboBox4);
    bar->addWidget(ComboBox5);
    bar->addWidget(Edit2, 1);
    bar->addWidget(Button3);

    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    for (QComboBox* box : {ComboBox3, ComboBox4, ComboBox5})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Edit2Change(); });
    // Only edits of the text pass typed = true; a change of any combo box searches through the
    // same path without it.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(true); });
    // Enter in the text box is handed to the window's BitBtn3Click rather than handled by the bar.
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { m_window.BitBtn3Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    Edit2->installEventFilter(this);
}

void AccountPickerSearch::clearQuietly()
{
    // Clearing fires textChanged; with the flag set, Edit2Change returns at once instead of
    // searching for an empty text.
    m_adjusting = true;
    Edit2->clear();
    m_adjusting = false;
}

void AccountPickerSearch::Edit2Change(bool typed)
{
    if (m_adjusting)
        return;
    // Refused texts empty the box; the list stays as it was.
    if (refusesSearchText(Edit2->text())) {
        clearQuietly();
        return;
    }
    // The query is built inside a lambda, so the boxes are read when the window runs the search,
    // not at this call; the last argument to searchedText is true only for the title and contact
    // fields.
    m_window.search(
        [this] {
            const QString field = ComboBox2->currentText();
            return BuildAccountListQuery(field, ComboBox3->currentText(), ComboBox4->currentText(),
                                         ComboBox5->currentText(),
                                         searchedText(*Edit2, field == FieldTitle || field == FieldContact));
        },
        QStringLiteral("csge2chg_"), typed);
}

void AccountPickerSearch::ComboBox2Change()
{
    if (m_adjusting)
        return;
    const QString field = ComboBox2->currentText();
    // The flag covers Edit2->clear() below, whose textChanged would otherwise start a search
    // halfway through the adjustment; the single search then runs at the end.
    m_adjusting = true;
    // Number and GSM searches take digits only; the box is emptied first because a validator only
    // checks new input and would leave text such as "Ankara" in place.
    if (field == FieldNumber || field == FieldGsm) {
        Edit2->clear();
        Edit2->setValidator(m_digits);
    } else {
        Edit2->setValidator(nullptr);
    }
    // Position, status and balance apply only to the remaining fields; choosing "İle Göre", for
    // example, disables all three boxes.
    const bool narrowing = field != FieldNumber && field != FieldGsm && field != FieldCity && field != FieldDistrict;
    for (QComboBox* box : {ComboBox3, ComboBox4, ComboBox5})
        box->setEnabled(narrowing);
    m_adjusting = false;
    Edit2Change();
}

void AccountPickerSearch::Button3Click()
{
    // Puts every box back to its default with searches suppressed, then loads the whole table
    // directly instead of through Edit2Change.
    m_adjusting = true;
    ComboBox2->setCurrentText(FieldTitle);
    for (QComboBox* box : {ComboBox3, ComboBox4, ComboBox5}) {
        box->setCurrentIndex(0);
        box->setEnabled(true);
    }
    Edit2->setValidator(nullptr);
    Edit2->clear();
    m_adjusting = false;
    m_window.setGridColor(QColor());
    // Any std::exception from loading is reported with the shell's error tag, not passed back to
    // the button's signal.
    try {
        m_window.showList(BoundSql{QStringLiteral("Select * from Cari"), {}});
    } catch (const std::exception& e) {
        m_window.shell().ReportError(QStringLiteral("csgb3_"), e);
    }
}

bool AccountPickerSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit2 && event->type() == QEvent::KeyPress) {
        // Searching titles and contacts, the Turkish letters go in as capitals.
        const QString field = ComboBox2->currentText();
        // When takeSearchKey consumes the key, returning true keeps the press from ever reaching
        // the line edit.
        if (takeSearchKey(*Edit2, static_cast<QKeyEvent*>(event)->text(),
                          field == FieldTitle || field == FieldContact))
            return true;
    }
    return PickerSearchBar::eventFilter(watched, event);
}

PickerMode AccountPickerMode()
{
    PickerMode mode;
    mode.caption = QStringLiteral("CARİ SEÇİM ");
    mode.windowSection = QStringLiteral("CSGC");
    mode.gridSection = QStringLiteral("CSGGrdC");
    // Each entry gives the database column, the caption, optionally a format and, for the title, a
    // width of 250.
    mode.columns = {
        {"ID", QStringLiteral("Cari No"), ColumnFormat::Integer},
        {"Tarih", QStringLiteral("Kayıt Tarihi"), ColumnFormat::Date},
        {"Unvan", QStringLiteral("Ünvan"), ColumnFormat::Text, 250},
        {"Yetkili", QStringLiteral("Yetkili")},
        {"Gsm", QStringLiteral("GSM")},
        {"Tel", QStringLiteral("Tel")},
        {"Fax", QStringLiteral("Fax")},
        {"Adres", QStringLiteral("Adres")},
        {"il", QStringLiteral("il")},
        {"ilce", QStringLiteral("ilçe")},
        {"VergiDaire", QStringLiteral("Vergi Dairesi")},
        {"VergiNo", QStringLiteral("Vergi No")},
        {"EPosta", QStringLiteral("E-Posta")},
        {"Web", QStringLiteral("Web")},
        {"CLimit", QStringLiteral("Cari Risk Limiti"), ColumnFormat::Money},
        {"Hesap", QStringLiteral("Aktif-Pasif")},
        {"STarih", QStringLiteral("Son İşlem Tarihi"), ColumnFormat::Date},
        {"Borc", QStringLiteral("Borç"), ColumnFormat::Money},
        {"Alacak", QStringLiteral("Alacak"), ColumnFormat::Money},
        {"Bakiye", QStringLiteral("Bakiye"), ColumnFormat::Money},
    };
    mode.base = [] { return BoundSql{QStringLiteral("select * from Cari"), {}}; };
    // Passive accounts on grey; the selection is drawn over it.
    mode.style = [](const ListModel& model, int row, int, int role) -> QVariant {
        // Only the background role is answered; every other role gets an empty QVariant so the
        // grid's defaults apply.
        if (role == Qt::BackgroundRole && model.value(row, "Hesap").toString() == QLatin1String("Pasif"))
            return QColor(fromWindowsColor(0xC0C0C0));
        return QVariant();
    };
    mode.alternateRowColor = fromWindowsColor(0xFCEEDC);
    mode.searchBar = [](TFormCariStokGoster& w) -> PickerSearchBar* { return new AccountPickerSearch(w); };
    mode.searchBarWrapWidth = 1140;

    mode.choose = [](TFormCariStokGoster& w, int row) {
        const ListModel& list = *w.model();
        // Declining the passive question returns false before the session is touched, so the
        // previous choice stays there.
        if (list.value(row, "Hesap").toString() == QLatin1String("Pasif") &&
            !Confirm(QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?"), &w))
            return false;
        Session& session = w.shell().session();
        session.SelectedCariID = list.idAt(row);
        // The title is cut to its first 255 characters before it is kept in the session.
        session.SelectedCariUnvan = list.value(row, "Unvan").toString().left(255);
        return true;
    };
    mode.chooseErrorTag = QStringLiteral("Fcsgdbgcdc_");

    mode.addRight = &TCurrentUser::Cari;
    mode.addCard = [](TFormCariStokGoster& w) {
        // The new card's title search reruns the picker's list as it is typed.
        w.showSavedCard(OpenAccountCard(w.shell(), 0, 1, [&w](const BoundSql& query) { w.showList(query); }));
    };
    mode.changeCard = [](TFormCariStokGoster& w, qint64 id) { w.showSavedCard(OpenAccountCard(w.shell(), id, 2)); };
    return mode;
}

std::optional<PickedAccount> PickAccount(Shell& shell)
{
    // After a cancelled picker nothing is returned, even though the session may still hold an
    // earlier choice.
    if (!OpenPicker(shell, AccountPickerMode()))
        return std::nullopt;
    const Session& session = shell.session();
    return PickedAccount{session.SelectedCariID, session.SelectedCariUnvan};
}

} // namespace ferlo
