#pragma once

#include "ui/Layouts.h"

#include <QColor>
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;

namespace ferlo {

class ListModel;
class QuickSaleTab;
class Shell;
class TFormStokKisaYolEkle;

// The editors' modes.
inline const QString EditModeNew = QStringLiteral("Yeni Kayıt");
inline const QString EditModeChange = QStringLiteral("Kayıt Değiştir");

// A box to be filled while adding.
inline const QString SkyBlueBox = QStringLiteral("background: #A6CAF0;");

// An editor's edit or button panel: silver while it rests, dark grey with
// light captions while it is worked (`worked` also enables it).
void PaintEditorPanel(QWidget* panel, bool worked);

// What the shortcut editor and the group editor share while the till runs.
struct ShortcutEditors {
    Shell& shell;
    QuickSaleTab& till;
    // A save, delete or move in either editor: the till's shortcut panel is
    // built again when the editor that is left closes.
    bool ShortcutsChanged = false;
    // The shortcut editor while it is open (the group editor updates its
    // group lists).
    TFormStokKisaYolEkle* openEditor = nullptr;

    // The till's openers.
    void openShortcutEditor();
    void openGroupEditor();
    // The till's panel built again when anything changed.
    void rebuildTillIfChanged();
};

// "Stok Kısayol Ekle": the shortcut buttons of one group at a time, added,
// changed, deleted and put in order.
class TFormStokKisaYolEkle : public QDialog {
    Q_OBJECT
public:
    TFormStokKisaYolEkle(ShortcutEditors& editors, QWidget* parent = nullptr);
    ~TFormStokKisaYolEkle() override;

    // "Yeni Kayıt", "Kayıt Değiştir", or empty while browsing.
    QString ShortcutEditMode;
    qint64 ShortcutOriginalStock = 0;
    // The shortcut the list stands on when the stock card or the picker
    // opens: a stock card saved meanwhile brings the list back to it.
    qint64 RememberedRowID = 0;

    // The groups after the group editor changed them: both group lists
    // read again, keeping their choices (a renamed group under its new
    // name, a deleted one replaced by the first entry), the list reopened.
    void groupsChanged(const QString& oldName, const QString& newName);
    // The list of ComboBox2's group, standing on `id` (or its first row).
    void openList(qint64 id = 0);
    qint64 currentId() const;

    void BitBtn4Click(); // "Yeni Kısayol"
    void BitBtn5Click(); // "Değiştir"
    void BitBtn6Click(); // "Sil"
    void BitBtn2Click(); // "Kaydet"
    void BitBtn7Click(); // "İptal"
    void BitBtn3Click(); // "Grup"
    void BitBtn1Click(); // "Çıkış"
    void SpeedButton1Click() { moveShortcut(-1); } // up
    void SpeedButton2Click() { moveShortcut(1); } // down
    // The stock box clicked: the picker, whose choice stays out of the basket.
    void Edit1Click();
    void EditBarkodEnter();
    void EditBarkodSpace();

    // --- controls ----------------------------------------------------------
    QWidget* Panel1 = nullptr; // the edit panel
    QLineEdit* Edit1 = nullptr;
    QLineEdit* EditBarkod = nullptr;
    QComboBox* ComboBox1 = nullptr; // the target group
    QLineEdit* FileNameEdit1 = nullptr;
    QPushButton* FileNameButton = nullptr; // "Resim Seç"
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QWidget* Panel2 = nullptr;
    ListGrid* DBGrid1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QMenu* PopupMenu1 = nullptr; // "Kolonları Sıfırla"
    QWidget* Panel3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QComboBox* ComboBox2 = nullptr; // the group the list shows
    QTimer* Timer1 = nullptr;       // turns EditBarkod back from red

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    bool editing() const { return !ShortcutEditMode.isEmpty(); }
    void setEditing(bool on);
    // The edit panel's boxes back to their idle contents.
    void resetEditPanel();
    // As "İptal" leaves it: idle contents, default colours, browsing.
    void endEditing();
    bool windowKey(const QKeyEvent& key);
    void showChosenStock();
    void pictureChanged(const QString& path);
    void choosePicture();
    void moveShortcut(int step);
    // The list again on RememberedRowID after a posting made elsewhere.
    void postingCommitted();
    void fillGroupLists(const QString& target, const QString& shown);

    ShortcutEditors& m_editors;
    Shell& m_shell;
    ListModel* m_model = nullptr;
    GridLayoutState m_layout{QStringLiteral("SKYEGrd")};
    bool m_layoutLoaded = false;
    // The editor's own postings, which it follows by itself.
    bool m_posting = false;
};

// "Yeni Grup Ekle": the shortcut groups with their button size and colour,
// and the height of the till's group tabs.
class TFormStokGrup : public QDialog {
    Q_OBJECT
public:
    explicit TFormStokGrup(ShortcutEditors& editors, QWidget* parent = nullptr);

    QString GroupEditMode;
    QString GroupOldName;

    void BitBtn2Click(); // "Yeni Grup"
    void BitBtn3Click(); // "Değiştir"
    void BitBtn4Click(); // "Sil"
    void BitBtn1Click(); // "Kaydet"
    void BitBtn6Click(); // "İptal"
    void ColorButton1Click();
    QColor colour() const { return m_colour; }

    // --- controls ----------------------------------------------------------
    QWidget* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // "100 x 100" .. "500 x 500"
    QPushButton* ColorButton1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr; // "Çıkış"
    ListGrid* DBGrid1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr; // the till's tab height

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    bool editing() const { return !GroupEditMode.isEmpty(); }
    void setEditing(bool on);
    bool windowKey(const QKeyEvent& key);
    void openList(qint64 id);
    void setColour(const QColor& colour);
    void loadLayout();
    void saveLayout();

    ShortcutEditors& m_editors;
    Shell& m_shell;
    ListModel* m_model = nullptr;
    GridLayoutState m_layout{QStringLiteral("SGRPGrd")};
    bool m_layoutLoaded = false;
    QColor m_colour = Qt::white;
};

} // namespace ferlo
