// The keyboard dispatcher: window-wide rules, and a context's own rule for
// a key standing in for them (F11 on the till toggles, it does not lock).

#include "ui/KeyDispatcher.h"

#include <QKeyEvent>
#include <QStringList>
#include <gtest/gtest.h>

using namespace ferlo;

// Rules under "*" apply in every context, a context's own rules for the same key replace them, and
// rules sharing a context and key all run in the order they were added.
TEST(KeyDispatcher, AContextsOwnRuleForAKeyStandsInForTheWindowWideOnes)
{
    KeyDispatcher keys;
    QStringList ran;
    keys.add(QStringLiteral("*"), QKeyCombination(Qt::Key_F11), [&] { ran << QStringLiteral("lock"); });
    keys.add(QStringLiteral("*"), QKeyCombination(Qt::Key_Escape), [&] { ran << QStringLiteral("close"); });
    keys.add(QStringLiteral("HizliSatis"), QKeyCombination(Qt::Key_F11), [&] { ran << QStringLiteral("toggle"); });
    keys.add(QStringLiteral("HizliSatis"), QKeyCombination(Qt::Key_F11), [&] { ran << QStringLiteral("again"); });

    const QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // dispatch returns true because a rule ran; for HizliSatis F11 both of its rules run and the
    // "*" lock does not.
    EXPECT_TRUE(keys.dispatch(QStringLiteral("HizliSatis"), f11));
    EXPECT_EQ(QStringList({"toggle", "again"}), ran);
    ran.clear();
    // A context with no rules of its own falls back to the "*" rules.
    EXPECT_TRUE(keys.dispatch(QStringLiteral("Fatura"), f11));
    EXPECT_EQ(QStringList{"lock"}, ran);
    ran.clear();
    // HizliSatis has F11 rules only, so Esc still reaches the "*" close.
    EXPECT_TRUE(keys.dispatch(QStringLiteral("HizliSatis"), escape)) << "a key the context has no rule for";
    EXPECT_EQ(QStringList{"close"}, ran);
}

TEST(KeyDispatcher, ARuleWithAConditionHoldsOnlyWhileItIsTrueAndCanWaitForTheRelease)
{
    KeyDispatcher keys;
    QStringList ran;
    bool discountPage = false;
    keys.add(QStringLiteral("*"), QKeyCombination(Qt::Key_Escape), [&] { ran << QStringLiteral("close"); });
    // The fourth argument true makes this rule wait for the key's release; the fifth is a
    // condition that decides whether the rule applies at dispatch.
    keys.add(QStringLiteral("HizliSatis"), QKeyCombination(Qt::Key_Escape), [&] { ran << QStringLiteral("back"); },
             true, [&] { return discountPage; });
    keys.add(QStringLiteral("HizliSatis"), QKeyCombination(Qt::Key_F1), [&] { ran << QStringLiteral("cash"); }, false,
             [&] { return !discountPage; });
    // An action that changes the page does not let the other page's row run
    // for the same key.
    keys.add(QStringLiteral("HizliSatis"), QKeyCombination(Qt::Key_F1), [&] { discountPage = true; }, false,
             [&] { return !discountPage; });
    // The first F1 press must not reach this row, even though the row above makes its condition
    // true during that press.
    keys.add(QStringLiteral("HizliSatis"), QKeyCombination(Qt::Key_F1), [&] { ran << QStringLiteral("late"); }, false,
             [&] { return discountPage; });

    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // With discountPage false, the HizliSatis Esc rule does not apply, so the "*" close runs.
    EXPECT_TRUE(keys.dispatch(QStringLiteral("HizliSatis"), escape));
    EXPECT_EQ(QStringList{"close"}, ran) << "the sale page leaves Esc to the window";
    ran.clear();
    EXPECT_TRUE(keys.dispatch(QStringLiteral("HizliSatis"), f1));
    EXPECT_EQ(QStringList{"cash"}, ran);
    ran.clear();
    EXPECT_TRUE(keys.dispatch(QStringLiteral("HizliSatis"), f1));
    EXPECT_EQ(QStringList{"late"}, ran) << "the page's own row, now that it shows";
    ran.clear();
    // dispatch still returns true while the action is held back until released() is called for
    // Esc.
    EXPECT_TRUE(keys.dispatch(QStringLiteral("HizliSatis"), escape));
    EXPECT_TRUE(ran.isEmpty()) << "waits for the release";
    keys.released(Qt::Key_Escape);
    EXPECT_EQ(QStringList{"back"}, ran);
}
