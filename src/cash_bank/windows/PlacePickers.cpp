/*
 * Builds the picker's cash-box and bank-account modes and the pick calls that run them. placeMode
 * fills what both modes share, choosing the cash or bank card routines by ledger. Each public mode
 * then adds its caption, settings sections, columns, base query and choose step. Choosing a row
 * writes the session's selected ID and name. PickCashBox and PickBank read these back once
 * OpenPicker reports a choice, so the session fields carry the result between the two.
 */
#include "cash_bank/windows/PlacePickers.h"

#include "cash_bank/windows/PlaceCardWindows.h"
#include "session/Session.h"
#include "ui/Shell.h"

namespace ferlo {

namespace {

// What the two modes share: no search bar, the delete button, the card
// windows and the deletion of their ledger.
PickerMode placeMode(Ledger ledger)
{
    const bool cash = ledger == Ledger::Cash;
    PickerMode mode;
    mode.chooseErrorTag = QStringLiteral("Tfcsgdbgkdc_");
    // A pointer to the TCurrentUser member that holds the card right for this ledger.
    mode.addRight = cash ? &TCurrentUser::Kasa : &TCurrentUser::Banka;
    auto open = cash ? &OpenCashBoxCard : &OpenBankCard;
    // addCard passes 1 with ID 0 and changeCard passes 2 with the row's id. In both cases
    // showSavedCard receives what the card window returns.
    mode.addCard = [open](TFormCariStokGoster& w) { w.showSavedCard(open(w.shell(), 1, 0)); };
    mode.changeCard = [open](TFormCariStokGoster& w, qint64 id) { w.showSavedCard(open(w.shell(), 2, id)); };
    auto remove = cash ? &DeleteCashBox : &DeleteBank;
    mode.deleteCard = [remove](TFormCariStokGoster& w, qint64 id) {
        // The list is reopened only when the delete reports success; otherwise the rows shown stay
        // as they are.
        if (remove(w.shell(), id, &w))
            w.openList();
    };
    return mode;
}

} // namespace

PickerMode CashBoxPickerMode()
{
    PickerMode mode = placeMode(Ledger::Cash);
    mode.caption = QStringLiteral("KAYITLI KASALAR");
    mode.windowSection = QStringLiteral("CSGK");
    mode.gridSection = QStringLiteral("CSGGrdK");
    mode.columns = {
        {"ID", QStringLiteral("Kasa No"), ColumnFormat::Integer},
        {"Tarih", QStringLiteral("Kayıt Tarihi"), ColumnFormat::Date},
        {"KasaAdi", QStringLiteral("Kasa Adı"), ColumnFormat::Text, 180},
        {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 250},
        {"Giren", QStringLiteral("Giren"), ColumnFormat::Money},
        {"Cikan", QStringLiteral("Çıkan"), ColumnFormat::Money},
        {"Kalan", QStringLiteral("Kalan"), ColumnFormat::Money},
    };
    mode.base = [] { return BoundSql{QStringLiteral("select * from Kasa"), {}}; };
    mode.choose = [](TFormCariStokGoster& w, int row) {
        PlaceSelection& places = w.shell().session().places;
        places.SelectedCashBoxID = w.model()->idAt(row);
        // The name is cut to 255 characters before it is kept in the session.
        places.SelectedCashBoxName = w.model()->value(row, "KasaAdi").toString().left(255);
        // Always true, so any row the picker passes in is accepted as the choice.
        return true;
    };
    return mode;
}

PickerMode BankPickerMode()
{
    PickerMode mode = placeMode(Ledger::Bank);
    mode.caption = QStringLiteral("KAYITLI BANKALAR");
    mode.windowSection = QStringLiteral("CSGB");
    mode.gridSection = QStringLiteral("CSGGrdB");
    mode.columns = {
        {"ID", QStringLiteral("Banka No"), ColumnFormat::Integer},
        {"BankaAdi", QStringLiteral("Banka Adı"), ColumnFormat::Text, 180},
        {"HesapAdi", QStringLiteral("Hesap Adı"), ColumnFormat::Text, 250},
        {"Giren", QStringLiteral("Giren"), ColumnFormat::Money},
        {"Cikan", QStringLiteral("Çıkan"), ColumnFormat::Money},
        {"Kalan", QStringLiteral("Kalan"), ColumnFormat::Money},
    };
    mode.base = [] { return BoundSql{QStringLiteral("select ID,BankaAdi,HesapAdi,Giren,Cikan,Kalan from Banka"), {}}; };
    mode.choose = [](TFormCariStokGoster& w, int row) {
        PlaceSelection& places = w.shell().session().places;
        places.SelectedBankID = w.model()->idAt(row);
        places.SelectedBankName = w.model()->value(row, "BankaAdi").toString().left(255);
        return true;
    };
    return mode;
}

std::optional<PaymentPlace> PickCashBox(Shell& shell)
{
    // A cancelled picker returns nothing and leaves the session's selection as it was.
    if (!OpenPicker(shell, CashBoxPickerMode()))
        return std::nullopt;
    const PlaceSelection& places = shell.session().places;
    return PaymentPlace{places.SelectedCashBoxID, places.SelectedCashBoxName};
}

std::optional<PaymentPlace> PickBank(Shell& shell)
{
    if (!OpenPicker(shell, BankPickerMode()))
        return std::nullopt;
    const PlaceSelection& places = shell.session().places;
    return PaymentPlace{places.SelectedBankID, places.SelectedBankName};
}

} // namespace ferlo
