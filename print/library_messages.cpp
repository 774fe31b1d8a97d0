/*
 * Replaces GLib's log writer for the whole process with one that discards messages below error
 * level.
 */
#include "print/library_messages.hpp"

#include <glib.h>

#include <mutex>

namespace ledvora::print {

namespace {

GLogWriterOutput quiet_writer(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    if ((level & G_LOG_LEVEL_ERROR) != 0) return g_log_writer_default(level, fields, count, nullptr);
    return G_LOG_WRITER_HANDLED;
}

}  // namespace

void keep_library_messages_quiet()
{
    // Threads may race to this call: the later ones wait until the writer is set.
    static std::once_flag once;
    std::call_once(once, [] { g_log_set_writer_func(quiet_writer, nullptr, nullptr); });
}

}  // namespace ledvora::print
