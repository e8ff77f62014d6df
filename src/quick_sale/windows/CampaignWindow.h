#pragma once

#include "quick_sale/CampaignEditing.h"
#include "ui/Layouts.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;

namespace ferlo {

class AmountBox;
class GradientPanel;
class GradientToolBar;
class ListGrid;
class ListModel;
class Shell;
class StockSlipQuantityBox;

// TFormKampanya: "Kampanyalar", the campaigns and their items. The upper
// half lists the campaigns with the panel of a campaign's bundle card and
// description, the lower half the items of the selected campaign with the
// panel of an item's card, campaign price and quantity. One record, in
// either half, is new or changed at a time; nothing is written before its
// "Kaydet".
class TFormKampanya : public QDialog {
    Q_OBJECT
public:
    explicit TFormKampanya(Shell& shell, QWidget* parent = nullptr);
    ~TFormKampanya() override;

    // Opens both lists on the first campaign. Errors raise (the opener
    // reports them and tries once more).
    void openLists();

    // --- commands ---------------------------------------------------------
    void ToolButton1Click(); // new campaign
    void ToolButton2Click(); // change the selected campaign (also the grid's double click)
    void ToolButton3Click(); // delete the selected campaign
    void BitBtn1Click();     // save the campaign
    void BitBtn2Click();     // cancel the campaign
    void ToolButton4Click(); // new item
    void ToolButton5Click(); // change the selected item (also the grid's double click)
    void ToolButton6Click(); // delete the selected item
    void BitBtn4Click();     // save the item
    void BitBtn3Click();     // cancel the item
    void EditStokAdi1Click(); // choose the bundle card
    void EditStokAdi2Click(); // choose the item's card

    // --- state --------------------------------------------------------------
    CampaignEditMode EditMode = CampaignEditMode::Idle; // CampaignEditMode
    qint64 CampaignOldStockID = 0;
    // The card chosen for the open record (0 and empty: none).
    qint64 SelectedStockID = 0;
    QString SelectedStockName;
    // The rows the lists return to after a stock card saved while the
    // picker is open (the member row only when above 0).
    qint64 RememberedRowID = 0;
    qint64 RememberedMemberRowID = 0;

    // The selected campaign's and item's IDs; 0 when the list has none.
    qint64 currentCampaignId() const;
    qint64 currentItemId() const;
    ListModel* campaigns() const { return m_campaigns; }
    ListModel* items() const { return m_items; }

    // --- controls -----------------------------------------------------------
    QSplitter* Splitter1 = nullptr;
    GradientPanel* Panel2 = nullptr; // the upper half
    GradientPanel* Panel6 = nullptr;
    QLabel* Label1 = nullptr;
    GradientToolBar* ToolBar1 = nullptr;
    QAction* ToolButton1 = nullptr;
    QAction* ToolButton2 = nullptr;
    QAction* ToolButton3 = nullptr;
    GradientPanel* Panel1 = nullptr; // the campaign's edit panel
    QLineEdit* EditStokAdi1 = nullptr;
    QLineEdit* EditAciklama = nullptr;
    QPushButton* BitBtn2 = nullptr; // "İptal"
    QPushButton* BitBtn1 = nullptr; // "Kaydet"
    ListGrid* DBGrid1 = nullptr;
    GradientPanel* Panel3 = nullptr; // the lower half
    GradientPanel* Panel5 = nullptr;
    QLabel* Label5 = nullptr;
    GradientToolBar* ToolBar2 = nullptr;
    QAction* ToolButton4 = nullptr;
    QAction* ToolButton5 = nullptr;
    QAction* ToolButton6 = nullptr;
    GradientPanel* Panel4 = nullptr; // the item's edit panel
    QLineEdit* EditStokAdi2 = nullptr;
    AmountBox* DBEdit1 = nullptr;            // "Satış Fiyatı ="
    StockSlipQuantityBox* DBEdit2 = nullptr; // "Miktar ="
    QPushButton* BitBtn3 = nullptr;          // "İptal"
    QPushButton* BitBtn4 = nullptr;          // "Kaydet"
    ListGrid* DBGrid2 = nullptr;
    QMenu* PopupMenu1 = nullptr; // the upper grid's "Kolonları Sıfırla"
    QMenu* PopupMenu2 = nullptr; // the lower grid's

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reopens the campaign list on campaign `id` (the first when it is not
    // there), and the items of the campaign it stands on, on item `itemId`.
    void reopenCampaigns(qint64 id, qint64 itemId = 0);
    // The items of the selected campaign, on item `itemId` (the first when
    // it is not there), and the lower heading.
    void showItems(qint64 itemId = 0);
    // reopenCampaigns, a failure reported.
    void reloadLists(qint64 id, qint64 itemId = 0);
    // The picker for the bundle card or an item's card; the box shows the
    // chosen card, an item gets its sale price as the proposed campaign
    // price. Closed without a choice, nothing changes.
    void chooseStock(bool bundle);
    // True, with the message, while a record is open.
    bool busy();
    // Back to idle after a save or cancel of either half.
    void endCampaignEdit();
    void endItemEdit();
    void showRefusal(const CampaignRefusal& refusal);
    // Runs a delete with its button disabled; a failure is told and
    // reported with `tag`.
    void runDelete(QAction* button, const QString& tag, const std::function<void()>& remove);

    Shell& m_shell;
    ListModel* m_campaigns = nullptr;
    ListModel* m_items = nullptr;
    GridLayoutState m_layout1;
    GridLayoutState m_layout2;
    bool m_loading = false; // the lists are being reopened: no row change handling
    bool m_layoutLoaded = false;
};

// The stock list's "Kampanyalar" (ToolButton21Click): nothing for a user
// whose stock-card right is "0"; the window shown modally on both lists. A
// failure is reported; a file lacking the campaign tables gets them and the
// window is tried once more, after which the person is offered to send
// feedback.
void OpenCampaignWindow(Shell& shell);

} // namespace ferlo
