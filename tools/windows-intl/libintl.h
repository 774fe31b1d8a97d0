/* The libintl GLib links on Windows: no message catalogue is shipped, so every message is its
   own translation, as with gettext's libintl when no catalogue is installed. */
#ifndef LEDVORA_WINDOWS_LIBINTL_H
#define LEDVORA_WINDOWS_LIBINTL_H

#include <locale.h>

/* Windows has no message category; gettext's libintl.h gives it the same number. */
#ifndef LC_MESSAGES
#define LC_MESSAGES 1729
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* As in gettext's header: a format passed through these is checked against its arguments. */
#define LEDVORA_INTL_FORMAT(n) __attribute__((__format_arg__(n)))

char* gettext(const char* msgid) LEDVORA_INTL_FORMAT(1);
char* dgettext(const char* domain, const char* msgid) LEDVORA_INTL_FORMAT(2);
char* dcgettext(const char* domain, const char* msgid, int category) LEDVORA_INTL_FORMAT(2);
char* ngettext(const char* msgid, const char* msgid_plural, unsigned long n) LEDVORA_INTL_FORMAT(1)
    LEDVORA_INTL_FORMAT(2);
char* dngettext(const char* domain, const char* msgid, const char* msgid_plural, unsigned long n) LEDVORA_INTL_FORMAT(2)
    LEDVORA_INTL_FORMAT(3);
char* dcngettext(const char* domain, const char* msgid, const char* msgid_plural, unsigned long n, int category)
    LEDVORA_INTL_FORMAT(2) LEDVORA_INTL_FORMAT(3);
char* textdomain(const char* domain);
char* bindtextdomain(const char* domain, const char* dirname);
char* bind_textdomain_codeset(const char* domain, const char* codeset);

#ifdef __cplusplus
}
#endif

#endif
