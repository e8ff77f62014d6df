#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class QKeyEvent;

namespace ferlo {

// The main window's keyboard dispatcher: one table from (context, key) to
// action. The context names the list that is shown ("Fatura", "Cari/Ekstre",
// ...); "*" rules apply everywhere, except to a key the shown context has a
// rule of its own for. Several rules may fire for one key, in the order
// they were added. It also tracks which keys are held, for the
// chords of several ordinary keys that Qt cannot ask about.
class KeyDispatcher : public QObject {
    Q_OBJECT
public:
    struct Rule {
        QString context;
        QKeyCombination key;
        std::function<void()> action;
        bool afterRelease = false; // the action waits for the key's release
        // The rule holds only while this answers true (a page of the
        // context); a rule that does not hold neither runs nor keeps the
        // window-wide rules of its key back.
        std::function<bool()> when;
    };

    void add(const QString& context, QKeyCombination key, std::function<void()> action, bool afterRelease = false,
             std::function<bool()> when = {});

    // Runs the rules of `context` (and "*") for the key; true when any ran.
    bool dispatch(const QString& context, const QKeyEvent& event);
    // Runs the rules waiting for this key's release.
    void released(int key);

    // Held keys, fed by the main window's event filter.
    void pressed(int key) { m_held.insert(key); }
    void releasedKey(int key) { m_held.remove(key); }
    bool isHeld(int key) const { return m_held.contains(key); }
    bool allHeld(std::initializer_list<int> keys) const;

    const std::vector<Rule>& rules() const { return m_rules; }

private:
    std::vector<Rule> m_rules;
    QSet<int> m_held;
    std::vector<std::pair<int, std::function<void()>>> m_waiting;
};

} // namespace ferlo
