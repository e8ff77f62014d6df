/*
 * Splits a payment into a cash part and a card part. Their values live in the till's basket as the
 * optional nakit and kkarti, and the two boxes only mirror them. Keys typed in a box, or pressed
 * on the keypad window opened by clicking it, go through ApplyQuickSaleKey with the till keypad's
 * target set to that box, and entering a box empties both parts and the keypad buffer. The
 * constructor marks the split window open; the destructor clears that mark and points the keypad
 * back at EditBarkod. TAMAM closes only when both parts hold a value.
 */
#include "quick_sale/windows/TFormParcaliOdeme.h"

#include "quick_sale/QuickSaleKeypad.h"
#include "quick_sale/TillPayment.h"
#include "quick_sale/windows/TFormKeyPad.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ferlo {

namespace {

const QString SkyBlue = QStringLiteral("background: #A6CAF0;");
// A box holding more than this many characters takes no more digits.
constexpr int MaxDigitsBefore = 10;

// The keypad key of a typed key: the digits of both blocks, and the
// numeric keypad's navigation keys read as the digits printed on them.
QString digitOf(int key)
{
    // The other keys come from the numeric keypad with Num Lock off; any remaining key gives an
    // empty text, which keyIn swallows.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString::number(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Insert:
        return QStringLiteral("0");
    case Qt::Key_End:
        return QStringLiteral("1");
    case Qt::Key_Down:
        return QStringLiteral("2");
    case Qt::Key_PageDown:
        return QStringLiteral("3");
    case Qt::Key_Left:
        return QStringLiteral("4");
    case Qt::Key_Clear:
        return QStringLiteral("5");
    case Qt::Key_Right:
        return QStringLiteral("6");
    case Qt::Key_Home:
        return QStringLiteral("7");
    case Qt::Key_Up:
        return QStringLiteral("8");
    case Qt::Key_PageUp:
        return QStringLiteral("9");
    default:
        return QString();
    }
}

QString partText(const std::optional<Money>& part)
{
    return part ? part->toGroupedText() : QString();
}

} // namespace

TFormParcaliOdeme::TFormParcaliOdeme(const SettingsIni& ini, Till& till,
                                     std::function<void(const QString&)> reportError, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ini(ini), m_till(till),
      m_reportError(std::move(reportError))
{
    setWindowTitle(QStringLiteral("Nakit ve K.Kartı İle Ödeme"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QFont big = font();
    big.setPointSize(16);
    big.setBold(true);
    DBEdit31 = new QLineEdit(this);
    DBEdit32 = new QLineEdit(this);
    for (QLineEdit* box : {DBEdit31, DBEdit32}) {
        box->setMaxLength(20);
        box->setFont(big);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
    }
    form->addRow(QStringLiteral("Nakit Alınan Miktar"), DBEdit31);
    form->addRow(QStringLiteral("Kredi Kartından Çekilen Miktar"), DBEdit32);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    SpeedTamam = new QPushButton(QStringLiteral("TAMAM"), this);
    SpeedTamam->setToolTip(QStringLiteral("Enter"));
    SpeedIptal = new QPushButton(QStringLiteral("İPTAL"), this);
    SpeedIptal->setToolTip(QStringLiteral("Esc"));
    for (QPushButton* b : {SpeedTamam, SpeedIptal}) {
        b->setAutoDefault(false);
        // The buttons never take the focus, so clicking one leaves the box, its colour and the
        // keypad target as they were.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(SpeedTamam, &QPushButton::clicked, this, &TFormParcaliOdeme::SpeedTamamClick);
    connect(SpeedIptal, &QPushButton::clicked, this, &TFormParcaliOdeme::SpeedIptalClick);
    setTabOrder(DBEdit31, DBEdit32);

    // Both parts start empty; the keypad's keys reach the two boxes while
    // the window is open.
    m_till.keypad.splitWindowOpen = true;
    m_till.basket.nakit.reset();
    m_till.basket.kkarti.reset();
    DBEdit31->setFocus();
}

TFormParcaliOdeme::~TFormParcaliOdeme()
{
    m_till.keypad.splitWindowOpen = false;
    // Left at EditBarkod whichever way the window ends, since the two boxes' targets mean nothing
    // once it is gone.
    m_till.keypad.target = KeypadTarget::EditBarkod;
}

void TFormParcaliOdeme::SpeedTamamClick()
{
    if (!m_till.basket.nakit) {
        Information(TillPaymentText::NoCash, this);
        return;
    }
    if (!m_till.basket.kkarti) {
        Information(TillPaymentText::NoCard, this);
        return;
    }
    m_till.keypad.target = KeypadTarget::EditBarkod;
    accept();
}

void TFormParcaliOdeme::SpeedIptalClick()
{
    m_till.keypad.target = KeypadTarget::EditBarkod;
    m_cancelled = true;
    reject();
}

void TFormParcaliOdeme::mousePressEvent(QMouseEvent* event)
{
    // A click on the dialog outside the boxes clears a cancelled flag set earlier.
    m_cancelled = false;
    QDialog::mousePressEvent(event);
}

void TFormParcaliOdeme::enterBox(QLineEdit* box)
{
    const bool cash = box == DBEdit31;
    box->setStyleSheet(SkyBlue);
    (cash ? DBEdit32 : DBEdit31)->setStyleSheet(QString());
    m_till.keypad.target = targetOf(box);
    m_till.keypad.buffer.clear();
    m_till.keypad.commaPending = false;
    // Entering a box starts both parts over: typing 100 as cash and then clicking the card box
    // leaves both empty.
    m_till.basket.nakit.reset();
    m_till.basket.kkarti.reset();
    showParts();
}

QString TFormParcaliOdeme::targetOf(const QLineEdit* box) const
{
    return box == DBEdit31 ? KeypadTarget::DBEdit31 : KeypadTarget::DBEdit32;
}

void TFormParcaliOdeme::showParts()
{
    DBEdit31->setText(partText(m_till.basket.nakit));
    DBEdit32->setText(partText(m_till.basket.kkarti));
}

bool TFormParcaliOdeme::keyIn(QLineEdit* box, const QKeyEvent& event)
{
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        SpeedTamamClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        SpeedIptalClick();
        return true;
    }
    // Tab keys are passed on so Qt moves the focus; the other box's FocusIn then enters that box.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    // A key arriving while the target points elsewhere enters this box first, which empties both
    // parts.
    if (m_till.keypad.target != targetOf(box))
        enterBox(box);
    QString keypadKey;
    if (key == Qt::Key_Comma) {
        // The comma is applied as an empty key with commaPending set, as the keypad window's comma
        // does.
        m_till.keypad.commaPending = true;
    } else if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        keypadKey = QStringLiteral("Sil");
    } else {
        keypadKey = digitOf(key);
        // Other keys are consumed without effect, so the box's text only ever comes from
        // showParts.
        if (keypadKey.isEmpty() || box->text().size() > MaxDigitsBefore)
            return true;
    }
    applyKey(box, keypadKey);
    return true;
}

void TFormParcaliOdeme::applyKey(QLineEdit* box, const QString& key)
{
    const KeypadResult result = ApplyQuickSaleKey(m_till, key);
    // Errors go to the callback only when one was given; the parts are shown again either way.
    if (!result.feedback.error.isEmpty() && m_reportError)
        m_reportError(result.feedback.error);
    showParts();
    box->end(false);
}

void TFormParcaliOdeme::openKeypad(QLineEdit* box)
{
    if (m_till.keypad.target != targetOf(box))
        enterBox(box);
    // The keypad lives on the stack for one modal run; each of its keys goes to applyKey for this
    // box, and the keypad is destroyed after execKeypad returns.
    TFormKeyPad keypad(m_ini, m_till, [this, box](const QString& key) { applyKey(box, key); }, this);
    keypad.execKeypad();
}

bool TFormParcaliOdeme::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = watched == DBEdit31 ? DBEdit31 : watched == DBEdit32 ? DBEdit32 : nullptr;
    // The window losing the activation (to the keypad window, a message)
    // and regaining it neither leaves the box nor enters it again.
    const bool activation = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                            && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
    // A FocusIn from regaining activation is skipped only while the target is still this box, so
    // returning from the keypad window keeps the typed parts.
    if (box && event->type() == QEvent::FocusIn && !(activation && m_till.keypad.target == targetOf(box)))
        enterBox(box);
    if (box && event->type() == QEvent::FocusOut && !activation)
        box->setStyleSheet(QString());
    if (box && event->type() == QEvent::KeyPress)
        return keyIn(box, *static_cast<QKeyEvent*>(event));
    // A click: the press has given the box the focus already.
    if (box && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left-button release inside the box opens the keypad, so a press dragged out of it
        // does not.
        if (mouse->button() == Qt::LeftButton && box->rect().contains(mouse->position().toPoint()))
            openKeypad(box);
    }
    // Everything not consumed above goes on to the box.
    return QDialog::eventFilter(watched, event);
}

} // namespace ferlo
