/*
 * Shows a window of large touch keys that hands each press to a callback instead of a box of its
 * own. Every key is a button whose click calls `apply` with its text; the comma first sets the
 * till's commaPending and passes an empty text, and Enter accepts the dialog, which hides it.
 * event() turns physical keys into clicks of the same buttons and swallows shortcut overrides, and
 * KeypadGrid places the buttons each time the inner panel resizes. Size and place are read from
 * settings when the program shows the window and written back when the program hides it.
 */
#include "quick_sale/windows/TFormKeyPad.h"

#include "quick_sale/windows/KeypadGrid.h"
#include "session/SettingsIni.h"
#include "ui/Messages.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

namespace ferlo {

namespace {

const QString Section = QStringLiteral("FrmKP");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");
const QString TopKey = QStringLiteral("Top");
const QString LeftKey = QStringLiteral("Left");

// These bounds are also the window's size limits, so resize brings a stored size outside them back
// within them, and the minimum is the default when nothing is stored.
constexpr int MinWidth = 260;
constexpr int MaxWidth = 550;
constexpr int MinHeight = 370;
constexpr int MaxHeight = 800;
constexpr int DefaultTop = 1;
constexpr int DefaultLeft = 1;
constexpr int KeyFontPixels = 33;

QList<QRect> screenRects()
{
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.append(screen->geometry());
    return rects;
}

} // namespace

// Only an overlap with some area counts; an empty screen list gives false.
bool LiesOnAScreen(const QRect& frame, const QList<QRect>& screens)
{
    for (const QRect& screen : screens)
        if (frame.intersects(screen))
            return true;
    return false;
}

TFormKeyPad::TFormKeyPad(const SettingsIni& ini, Till& till, std::function<void(const QString&)> apply,
                         QWidget* parent)
    : QDialog(parent), m_ini(ini), m_till(till), m_apply(std::move(apply))
{
    setWindowTitle(QStringLiteral("Numaratör"));
    setMinimumSize(MinWidth, MinHeight);
    setMaximumSize(MaxWidth, MaxHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    QFont big = m_panel->font();
    big.setPixelSize(KeyFontPixels);
    big.setBold(true);
    m_panel->setFont(big);
    // The key layout follows this panel's size through eventFilter.
    m_panel->installEventFilter(this);
    layout->addWidget(m_panel);

    for (int digit = 0; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        digitKeys[digit] = addKey(text);
        connect(digitKeys[digit], &QPushButton::clicked, this, [this, text] { m_apply(text); });
    }
    commaKey = addKey(QStringLiteral(","));
    connect(commaKey, &QPushButton::clicked, this, [this] {
        m_till.keypad.commaPending = true;
        m_apply(QString());
    });
    doubleZeroKey = addKey(QStringLiteral("00"));
    tripleZeroKey = addKey(QStringLiteral("000"));
    silKey = addKey(QStringLiteral("Sil"));
    for (QPushButton* key : {doubleZeroKey, tripleZeroKey, silKey})
        connect(key, &QPushButton::clicked, this, [this, key] { m_apply(key->text()); });
    enterKey = addKey(QStringLiteral("Enter"));
    connect(enterKey, &QPushButton::clicked, this, &QDialog::accept);
    resize(MinWidth, MinHeight);
}

QPushButton* TFormKeyPad::addKey(const QString& caption)
{
    auto* key = new QPushButton(caption, m_panel);
    // Keys never take the focus, so a click leaves the keyboard focus where it was.
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    return key;
}

void TFormKeyPad::layoutKeys()
{
    const KeypadGrid grid(m_panel->size());
    for (int digit = 1; digit <= 9; ++digit)
        digitKeys[digit]->setGeometry(grid.key((digit - 1) / 3, (digit - 1) % 3));
    digitKeys[0]->setGeometry(grid.doubleKey(3));
    commaKey->setGeometry(grid.key(3, 2));
    doubleZeroKey->setGeometry(grid.halfRow(4, 0));
    tripleZeroKey->setGeometry(grid.halfRow(4, 1));
    silKey->setGeometry(grid.halfRow(5, 0));
    enterKey->setGeometry(grid.halfRow(5, 1));
}

void TFormKeyPad::showKeypad()
{
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
}

int TFormKeyPad::execKeypad()
{
    // Cleared because the same window may have been shown earlier with showKeypad, whose setting
    // would otherwise stay.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    return ExecModal(*this);
}

void TFormKeyPad::keyPressed(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The key code minus Qt::Key_0 is the digit, so Qt::Key_7 clicks digitKeys[7].
        digitKeys[key - Qt::Key_0]->click();
        return;
    }
    switch (key) {
    case Qt::Key_Comma:
        commaKey->click();
        break;
    case Qt::Key_Delete:
        silKey->click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Tab:
        enterKey->click();
        break;
    default:
        break; // Esc acts once released; other keys do nothing
    }
}

bool TFormKeyPad::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The keypad takes every key, so no shortcut of another window fires.
        event->accept();
        return true;
    case QEvent::KeyPress:
        keyPressed(static_cast<QKeyEvent*>(event)->key());
        return true;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated releases are skipped, so a held Esc counts once, and it works as the enter
        // key.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            enterKey->click();
        return true;
    }
    default:
        return QDialog::event(event);
    }
}

bool TFormKeyPad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        layoutKeys();
    return QDialog::eventFilter(watched, event);
}

void TFormKeyPad::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as a restore after minimising, and keep
    // the current geometry.
    if (!event->spontaneous()) {
        try {
            resize(m_ini.ReadSettingInt(Section, WidthKey, MinWidth), m_ini.ReadSettingInt(Section, HeightKey, MinHeight));
            move(m_ini.ReadSettingInt(Section, LeftKey, DefaultLeft), m_ini.ReadSettingInt(Section, TopKey, DefaultTop));
        } catch (const std::exception& e) {
            ErrorBox(QString::fromUtf8(e.what()), this);
        }
    }
    QDialog::showEvent(event);
}

void TFormKeyPad::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return; // minimised, not closed
    // This runs before saving so the stored place can be reached next time: a frame on no screen
    // is first moved to the corner.
    if (!LiesOnAScreen(frameGeometry(), screenRects()))
        move(0, 0);
    try {
        m_ini.WriteSettingInt(Section, WidthKey, width());
        m_ini.WriteSettingInt(Section, HeightKey, height());
        m_ini.WriteSettingInt(Section, TopKey, y());
        m_ini.WriteSettingInt(Section, LeftKey, x());
    } catch (const std::exception& e) {
        ErrorBox(QString::fromUtf8(e.what()), this);
    }
}

} // namespace ferlo
