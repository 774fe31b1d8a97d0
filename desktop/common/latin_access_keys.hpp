#pragma once
// Access keys for either keyboard layout. A Cyrillic access key works only while the Cyrillic
// layout is active; here it also answers to the Latin letter on the same key of the Serbian
// Latin layout (х and h, з and z).
#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QString>
#include <QWidget>

#include <vector>

namespace ledvora {

// The Latin letter on the key that carries `letter` (lower case) in the Serbian Cyrillic layout,
// or 0 where that key has no letter in the Latin one (ђ, ж, ћ, ч, ш and ѕ).
inline char latin_key_of(char16_t letter)
{
    switch (letter) {
    case u'а': return 'a';
    case u'б': return 'b';
    case u'в': return 'v';
    case u'г': return 'g';
    case u'д': return 'd';
    case u'е': return 'e';
    case u'з': return 'z';
    case u'и': return 'i';
    case u'ј': return 'j';
    case u'к': return 'k';
    case u'л': return 'l';
    case u'љ': return 'q';
    case u'м': return 'm';
    case u'н': return 'n';
    case u'њ': return 'w';
    case u'о': return 'o';
    case u'п': return 'p';
    case u'р': return 'r';
    case u'с': return 's';
    case u'т': return 't';
    case u'у': return 'u';
    case u'ф': return 'f';
    case u'х': return 'h';
    case u'ц': return 'c';
    case u'џ': return 'x';
    default: return 0;
    }
}

// The letter after the single "&" of a control's text, or 0.
inline char16_t access_letter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower().unicode();
    }
    return 0;
}

inline QKeySequence alt_latin(char latin)
{
    return QKeySequence(Qt::AltModifier | static_cast<Qt::Key>(Qt::Key_A + (latin - 'a')));
}

// A shortcut of `window` on `keys` that runs `act`, even where another shortcut has the same keys.
template <typename Act>
void on_window_keys(QWidget* window, const QKeySequence& keys, Act act)
{
    auto* shortcut = new QShortcut(keys, window);
    QObject::connect(shortcut, &QShortcut::activated, window, act);
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, window, act);
}

// For a button whose access key is Cyrillic: its own access key and Alt with the Latin key of
// its place, which the button gives up for shortcuts of the window on both letters. A layout
// that offers both for one key press (Windows adds the Latin letter to a Cyrillic one) makes
// them ambiguous, and an ambiguous access key would only focus the button. None otherwise.
inline std::vector<QKeySequence> take_both_layout_keys(QAbstractButton* button)
{
    const char latin = latin_key_of(access_letter(button->text()));
    if (latin == '\0') return {};
    const QKeySequence own = QKeySequence::mnemonic(button->text());
    button->setShortcut(QKeySequence());
    return {own, alt_latin(latin)};
}

// Every button and every label with a buddy in `window` whose access key is Cyrillic also
// answers to Alt and the Latin key of its place. A label only gives its buddy the focus,
// ambiguous or not: it keeps its own key.
inline void add_latin_access_keys(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const auto press = [button, window] {
            if (!button->isEnabled() || !button->isVisibleTo(window)) return;
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        };
        for (const QKeySequence& keys : take_both_layout_keys(button)) on_window_keys(window, keys, press);
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        const char latin = buddy ? latin_key_of(access_letter(label->text())) : '\0';
        if (latin == '\0') continue;
        on_window_keys(window, alt_latin(latin), [buddy, window] {
            if (buddy->isEnabled() && buddy->isVisibleTo(window)) buddy->setFocus(Qt::ShortcutFocusReason);
        });
    }
}

}  // namespace ledvora
