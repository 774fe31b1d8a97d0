#include "desktop/replaced_catalogue.hpp"

#include "base/quoted_name.hpp"
#include "db/catalogue_metadata.hpp"
#include "desktop/common/qt_text.hpp"

namespace ledvora {

bool still_loaded(const DialogHost& dialogs, const LoadedCatalogue& loaded, const std::function<void()>& reload)
{
    if (!loaded.db) return true;
    try {
        if (load_identity(*loaded.db) == loaded.identity) return true;
    } catch (const std::exception&) {
        // A database that cannot be read tells nothing of its identity; what the caller reads of
        // it next fails saying why.
        return true;
    }
    const std::string message = "Радну базу " + quoted_name(path_text(*loaded.db)) +
                                " је у међувремену заменило друго учитавање (из другог прозора или из командне "
                                "линије), па табела не приказује оно што она сада садржи; учитајте је поново пре "
                                "извоза, штампе или прегледа записа.";
    if (ask_question(dialogs, REPLACED_TITLE, message, {LOAD_AGAIN}) == LOAD_AGAIN) reload();
    return false;
}

}  // namespace ledvora
