#include "ui/KeyDispatcher.h"

#include <algorithm>

#include <QKeyEvent>

namespace ferlo {

void KeyDispatcher::add(const QString& context, QKeyCombination key, std::function<void()> action, bool afterRelease,
                        std::function<bool()> when)
{
    m_rules.push_back({context, key, std::move(action), afterRelease, std::move(when)});
}

bool KeyDispatcher::allHeld(std::initializer_list<int> keys) const
{
    for (int k : keys)
        if (!m_held.contains(k))
            return false;
    return true;
}

bool KeyDispatcher::dispatch(const QString& context, const QKeyEvent& event)
{
    // Keypad keys count as their ordinary keys.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const QKeyCombination key(modifiers, Qt::Key(event.key()));
    bool ran = false;
    // A copy: an action may add rules (a list built on first use).
    std::vector<Rule> rules;
    for (const Rule& rule : m_rules)
        if (rule.key == key && (!rule.when || rule.when()))
            rules.push_back(rule);
    // A key the context has a rule for is the context's alone: the
    // window-wide rules of that key stand back (F11 on the till).
    const bool contextHasKey = std::any_of(rules.begin(), rules.end(), [&](const Rule& rule) {
        return rule.context == context;
    });
    for (const Rule& rule : rules) {
        if (rule.context != context && (contextHasKey || rule.context != QLatin1String("*")))
            continue;
        ran = true;
        if (rule.afterRelease)
            m_waiting.emplace_back(event.key(), rule.action);
        else
            rule.action();
    }
    return ran;
}

void KeyDispatcher::released(int key)
{
    std::vector<std::function<void()>> due;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->first == key) {
            due.push_back(std::move(it->second));
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due)
        action();
}

} // namespace ferlo
