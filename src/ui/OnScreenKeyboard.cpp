/*
 * A single touch-keyboard window types into its own line edit and copies each change into every
 * registered target box that currently applies. Targets live in a static list: each has a box
 * getter that returns null while it does not apply, an optional Enter action, and an owner whose
 * destruction erases it. ShowOnScreenKeyboard makes the window once and moves it under the
 * caller's window. Each explicit show loads size and position from the session's settings and
 * pulls in the targets' text; each explicit hide writes them back. Keys sit on a fifteen-unit grid
 * whose unit follows the window width, and the keyboard hides when its parent window hides.
 */
#include "ui/OnScreenKeyboard.h"

#include "session/Session.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace ferlo {

namespace {

// owner is only the key for removal; box is asked anew at each use, so whether a target applies is
// decided at that moment.
struct Target {
    QObject* owner = nullptr;
    std::function<QLineEdit*()> box;
    std::function<void()> enter;
};

std::vector<Target>& targets()
{
    static std::vector<Target> list;
    return list;
}

// The targets that apply now with their boxes, in the order they were added.
std::vector<std::pair<const Target*, QLineEdit*>> applicableTargets()
{
    std::vector<std::pair<const Target*, QLineEdit*>> found;
    for (const Target& t : targets())
        if (QLineEdit* box = t.box())
            found.emplace_back(&t, box);
    return found;
}

// A QPointer turns null when the keyboard is destroyed, so the next ShowOnScreenKeyboard builds a
// new one.
QPointer<TFormKlavye> keyboard;
std::function<void()> beepHook;

const QString Section = QStringLiteral("KLV");
constexpr int DefaultWidth = 1210;
constexpr int Gap = 5;
constexpr int BoxHeight = 40;
// Every row sums to 15 units. Example: Tab 1.5 + 12 letters + @ 1.5 = 15, and the bottom row is 4
// arrows + 8 + 3 = 15.
constexpr int Units = 15;

using A = TFormKlavye::Action;

TFormKlavye::Key typing(const QString& caption)
{
    // A letter types as a Turkish Q keyboard without Shift: "I" gives "ı".
    return {caption, A::Type, QLocale(QLocale::Turkish).toLower(caption)};
}

std::vector<TFormKlavye::Key> typingRow(const QString& captions)
{
    std::vector<TFormKlavye::Key> row;
    for (const QChar c : captions)
        row.push_back(typing(QString(c)));
    return row;
}

std::vector<TFormKlavye::Key> concat(std::initializer_list<std::vector<TFormKlavye::Key>> parts)
{
    std::vector<TFormKlavye::Key> row;
    for (const auto& part : parts)
        row.insert(row.end(), part.begin(), part.end());
    return row;
}

} // namespace

const std::vector<std::vector<TFormKlavye::Key>>& TFormKlavye::rows()
{
    // Built once and never modified, so the references to its keys held by the button lambdas stay
    // valid.
    static const std::vector<std::vector<Key>> keys = {
        concat({typingRow(QStringLiteral("\"1234567890*-")), {{QStringLiteral("<"), A::Backspace, {}, 2}}}),
        concat({{{QStringLiteral("Tab"), A::Nothing, {}, 1.5}},
                typingRow(QStringLiteral("QWERTYUIOPĞÜ")),
                {{QStringLiteral("@"), A::Type, QStringLiteral("@"), 1.5}}}),
        concat({{{QStringLiteral("Caps"), A::Nothing, {}, 1.75}},
                typingRow(QStringLiteral("ASDFGHJKLŞ")),
                {{QStringLiteral("İ"), A::AppendCapitalI, {}, 1}, {QStringLiteral("Enter"), A::Enter, {}, 2.25}}}),
        concat({{{QStringLiteral("^"), A::Nothing, {}, 2}},
                typingRow(QStringLiteral("ZXCVBNMÖÇ.,")),
                {{QStringLiteral("^"), A::Nothing, {}, 2}}}),
        {{QStringLiteral("↑"), A::Up, {}, 1},
         {QStringLiteral("↓"), A::Down, {}, 1},
         {QStringLiteral("←"), A::Left, {}, 1},
         {QStringLiteral("→"), A::Right, {}, 1},
         {QStringLiteral("Boşluk"), A::Type, QStringLiteral(" "), 8},
         {QStringLiteral("Kapat"), A::Close, {}, 3}},
    };
    return keys;
}

TFormKlavye::TFormKlavye(Shell& shell, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_shell(shell)
{
    setWindowTitle(QStringLiteral("Klavye"));
    setMinimumWidth(MinimumWidth);
    setFixedHeight(FixedHeight);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);

    Edit1 = new QLineEdit(this);
    // The filters on the box, the window and the parent let eventFilter catch Escape, F2, Enter
    // and the parent's Hide.
    Edit1->installEventFilter(this);
    installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });

    for (const auto& row : rows())
        for (const Key& key : row) {
            auto* button = new QPushButton(key.caption, this);
            // The box keeps the focus: the keys work on its caret.
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoDefault(false);
            // key refers into the static table, not a copy.
            connect(button, &QPushButton::clicked, this, [this, &key] { press(key); });
            // m_buttons follows the order of rows(); placeKeys relies on that when it indexes the
            // buttons.
            m_buttons.push_back(button);
        }
    resize(DefaultWidth, FixedHeight);
}

QPushButton* TFormKlavye::keyButton(const QString& caption) const
{
    for (QPushButton* button : m_buttons)
        if (button->text() == caption)
            return button;
    return nullptr;
}

void TFormKlavye::press(const Key& key)
{
    // Keys without an action (Tab, Caps, ^) neither beep nor type; Close closes without a beep.
    if (key.action == A::Nothing)
        return;
    if (key.action == A::Close) {
        close();
        return;
    }
    beep();
    switch (key.action) {
    case A::Type:
        // insert replaces any selection at the caret, and the resulting textChanged copies the
        // text to the targets.
        Edit1->insert(key.text);
        break;
    case A::AppendCapitalI:
        // At the end whatever the caret, as the system layout may give
        // another letter for this key.
        Edit1->end(false);
        Edit1->insert(QStringLiteral("İ"));
        break;
    case A::Backspace:
        Edit1->backspace();
        break;
    case A::Left:
        Edit1->cursorBackward(false);
        break;
    case A::Right:
        Edit1->cursorForward(false);
        break;
    case A::Up:
        // Up and Down jump to the start and the end of the box.
        Edit1->home(false);
        break;
    case A::Down:
        Edit1->end(false);
        break;
    case A::Enter:
        enterKey();
        break;
    case A::Close:
    case A::Nothing:
        break;
    }
}

void TFormKlavye::beep()
{
    // settings.ini [HS] i: 0 the warning sound is on.
    if (m_shell.session().ini().ReadSettingInt(QStringLiteral("HS"), QStringLiteral("i"), 0) != 0)
        return;
    if (beepHook)
        beepHook();
    else
        QApplication::beep();
}

void TFormKlavye::enterKey()
{
    // A target with an action of its own (the lock window's "Tamam"): the
    // keyboard closes and the action runs; otherwise the text is selected.
    for (const auto& [target, box] : applicableTargets())
        if (target->enter) {
            const std::function<void()> enter = target->enter;
            close();
            enter();
            return;
        }
    // With the text selected, the next key replaces it.
    Edit1->selectAll();
}

void TFormKlavye::Edit1Change()
{
    try {
        const QString text = Edit1->text();
        for (const auto& [target, box] : applicableTargets())
            if (box->text() != text)
                box->setText(text);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("Fklve2c_"), e);
    }
}

void TFormKlavye::takeTargetsText()
{
    const auto found = applicableTargets();
    // A password stays hidden here too, and no more is typed than the
    // targets take.
    bool masked = false;
    // 32767 is QLineEdit's default limit, so with no targets nothing is narrowed.
    int maxLength = 32767;
    for (const auto& [target, box] : found) {
        masked = masked || box->echoMode() != QLineEdit::Normal;
        // Example: targets limited to 20 and 50 characters give 20.
        maxLength = std::min(maxLength, box->maxLength());
    }
    Edit1->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    Edit1->setMaxLength(maxLength);
    // The last applicable target wins; when none applies, the box keeps its previous text. setText
    // after setMaxLength cuts longer text to the limit.
    if (!found.empty())
        Edit1->setText(found.back().second->text());
    Edit1->end(false);
    Edit1->setFocus();
}

void TFormKlavye::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show and hide events from the window system (minimise, restore) neither load nor
    // save the settings.
    if (event->spontaneous())
        return;
    try {
        const SettingsIni& ini = m_shell.session().ini();
        const int width = ini.ReadSettingInt(Section, QStringLiteral("Width"), DefaultWidth);
        // A saved width below MinimumWidth is raised to it; a missing position defaults to (0,0).
        resize(std::max(MinimumWidth, width), FixedHeight);
        move(ini.ReadSettingInt(Section, QStringLiteral("Left"), 0),
             ini.ReadSettingInt(Section, QStringLiteral("Top"), 0));
        takeTargetsText();
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("Fklv_fsh_"), e);
    }
}

void TFormKlavye::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    try {
        const SettingsIni& ini = m_shell.session().ini();
        // Written on every explicit hide, including close and following the parent out of sight,
        // and read back at the next show.
        ini.WriteSettingInt(Section, QStringLiteral("Top"), pos().y());
        ini.WriteSettingInt(Section, QStringLiteral("Left"), pos().x());
        ini.WriteSettingInt(Section, QStringLiteral("Width"), width());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("Fklv_cls_"), e);
    }
}

void TFormKlavye::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeKeys();
}

void TFormKlavye::placeKeys()
{
    // The box over five rows of keys; across, a grid of fifteen units with a
    // gap between keys.
    const double unit = width() / double(Units);
    Edit1->setGeometry(Gap, Gap, width() - 2 * Gap, BoxHeight);
    const int rowCount = int(rows().size());
    // Example: (365 - 40 - 7*5) / 5 = 58 pixels per key row.
    const int keyHeight = (height() - BoxHeight - (rowCount + 2) * Gap) / rowCount;
    size_t at = 0;
    int top = BoxHeight + 2 * Gap;
    for (const auto& row : rows()) {
        double units = 0;
        for (const Key& key : row) {
            // Example: at width 1500 a unit is 100; a 1.5-unit first key spans from lround(2.5)=3
            // to lround(147.5)=148, and the next starts at 153, a 5-pixel gap.
            const int left = int(std::lround(units * unit + Gap / 2.0));
            units += key.units;
            const int right = int(std::lround(units * unit - Gap / 2.0));
            m_buttons[at++]->setGeometry(left, top, right - left, keyHeight);
        }
        top += keyHeight + Gap;
    }
}

bool TFormKlavye::event(QEvent* event)
{
    // The keyboard follows its parent window out of sight.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QWidget::event(event);
}

bool TFormKlavye::eventFilter(QObject* watched, QEvent* event)
{
    // The parent's events are only watched for Hide and never consumed.
    if (watched == parentWidget() && watched != this) {
        if (event->type() == QEvent::Hide && isVisible())
            hide();
        return false;
    }
    // Escape is handed to TakeEscapeOnRelease with close as its action; a true result consumes the
    // event.
    if (TakeEscapeOnRelease(event, [this] { close(); }))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            close();
            return true;
        }
        // Return or Enter on a physical keyboard acts as the Enter key but without a beep.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enterKey();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AddKeyboardTarget(QObject* owner, std::function<QLineEdit*()> box, std::function<void()> enter)
{
    // An owner may add several targets; all of them go together when it is destroyed.
    targets().push_back({owner, std::move(box), std::move(enter)});
    QObject::connect(owner, &QObject::destroyed, [owner] {
        std::erase_if(targets(), [owner](const Target& t) { return t.owner == owner; });
    });
}

void ShowOnScreenKeyboard(Shell& shell, QWidget* parent)
{
    if (!keyboard)
        keyboard = new TFormKlavye(shell, parent);
    else if (keyboard->parentWidget() != parent)
        // Over a modal window only a window of its own takes input.
        keyboard->setParent(parent, keyboard->windowFlags());
    // Already shown: only the text is refreshed, and the position is kept.
    if (keyboard->isVisible())
        keyboard->takeTargetsText();
    else
        keyboard->show();
    keyboard->raise();
    keyboard->activateWindow();
}

TFormKlavye* OnScreenKeyboard()
{
    return keyboard;
}

void SetKeyboardBeep(std::function<void()> beep)
{
    beepHook = std::move(beep);
}

} // namespace ferlo
