#pragma once
// GLib's log, which pango writes its warnings to ("failed to create cairo scaled font …"):
// English lines on standard error that the librarian must not see. The book's own checks find
// what such a warning is about and say it in Serbian.
namespace ledvora::print {

// From the first call on, GLib's log messages (pango's, and those of every other library that
// logs through GLib) are dropped; only a fatal error, which ends the program, is still written.
// GLib's log writer belongs to the whole process and can be set only once, hence once here.
void keep_library_messages_quiet();

}  // namespace ledvora::print
