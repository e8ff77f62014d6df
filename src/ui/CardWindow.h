#pragma once

#include "ui/WindowParts.h"

#include <QDialog>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace ferlo {

class GradientPanel;
class Shell;

// What every card window (an account, a stock card, and the cards to come)
// has in common: the field panel over the note with "Kaydet", "Not" and
// "Çıkış"; Enter saves and Escape closes once let go; a new card or the card
// the window was opened with, saved always to that card; a save that is
// refused or fails tells so and leaves the window open with what was typed;
// the name box looks for a twin of a new card as it is typed; over the till
// the window takes the till's colours.
class CardWindow : public QDialog {
    Q_OBJECT
public:
    // The ID of the card saved last; nothing before a save.
    std::optional<qint64> savedId() const { return m_savedId; }
    // A new card, not yet saved or being entered one after another.
    bool isNewCard() const { return m_newCard; }

    // "Kaydet": the window's own save.
    virtual void saveCard() = 0;
    // "Çıkış": closes without saving.
    void closeCard() { reject(); }
    // "Not": the fields or the note in view, one instead of the other.
    void toggleNote();

protected:
    CardWindow(Shell& shell, QWidget* parent);

    Shell& shell() const { return m_shell; }
    // The card the window was opened with; 0 for a new card.
    qint64 cardId() const { return m_cardId; }
    const CardWindowParts& parts() const { return m_parts; }
    GradientPanel* fieldPanel() const { return m_fields; }

    // The field panel of the card, painted with the gradient of the
    // settings; its boxes are the subclass's.
    GradientPanel* makeFieldPanel();
    // Lays the window out around the field panel (the note keeps at most
    // `noteLimit` characters), wires the buttons and takes the keys of
    // every control made so far. The window opens with the focus in
    // `firstBox`; Tab walks the boxes in the order they were made, then
    // "Kaydet", "Not" and "Çıkış".
    void layOut(int noteLimit, QWidget* firstBox);

    // A new card under `caption`, or the card `id` with its note.
    void beginNewCard(const QString& caption);
    void beginCard(qint64 id, const QString& caption, const QString& note);
    // The "Not" button tells whether the card has a note.
    void setNoteMark(bool hasNote);

    // Runs the card's `save` with "Kaydet" disabled and keeps the ID it
    // returns. A refusal (CardRefused) is shown, any other failure reported
    // as `errorTag` + the error; either way "Kaydet" is enabled again and the
    // result is false, the window open with what was typed.
    bool runSave(const QString& errorTag, const std::function<qint64()>& save);

    // The name box: an apostrophe empties it ("Uyumsuz."); on a new card
    // every change runs `twinSearch` with the text, so that an existing card
    // is seen before a twin is made. A failure is reported as `errorTag`.
    void watchNameBox(QLineEdit* box, const QString& errorTag, std::function<void(const QString&)> twinSearch);

    // A subclass's own handling of an event of one of its controls (before
    // the card's keys); true when taken.
    virtual bool cardEvent(QObject* watched, QEvent* event);
    // A subclass's own keys, after Escape and Enter; true when taken.
    virtual bool cardKeyPress(QObject* watched, QKeyEvent& key);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Shell& m_shell;
    GradientPanel* m_fields = nullptr;
    CardWindowParts m_parts;
    qint64 m_cardId = 0;
    bool m_newCard = false;
    std::optional<qint64> m_savedId;
};

} // namespace ferlo
