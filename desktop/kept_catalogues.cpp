/*
 * Finds working databases in a folder by the shape of their names, reads what each says of itself,
 * and turns that into texts for a list. A database that cannot be read still gives an entry, with
 * a failure text in place of its facts, so one bad file does not hide the others. Load times stay
 * UTC texts until kept_line formats them, because the sorting compares them as text.
 */
#include "desktop/kept_catalogues.hpp"

#include "base/failure_context.hpp"
#include "base/failure_text.hpp"
#include "base/replacing_file.hpp"
#include "base/whole_number.hpp"
#include "desktop/common/qt_text.hpp"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace ledvora {

namespace {

constexpr std::string_view DATABASE_ENDING = ".sqlite";
constexpr std::size_t DIGEST_DIGITS = 12;

// The database's name without its digest and ending: "katalog" of "katalog_0123456789ab.sqlite".
std::string stem_of(const std::filesystem::path& db)
{
    const std::string name = path_text(db.filename());
    if (!is_kept_database_name(name)) return path_text(db.stem());
    // Of the 27 characters in "katalog_0123456789ab.sqlite", 7 for the ending, 12 digits and 1
    // underscore go, which leaves the 7 of "katalog". The name check above guarantees that the
    // subtraction cannot wrap.
    return name.substr(0, name.size() - DATABASE_ENDING.size() - DIGEST_DIGITS - 1);
}

std::string file_time(const std::filesystem::path& db)
{
    return utf8_text(QFileInfo(qt_text(path_text(db))).lastModified().toUTC().toString(Qt::ISODate));
}

KeptCatalogue read_kept(const std::filesystem::path& db)
{
    KeptCatalogue kept;
    kept.db = db;
    std::error_code error;
    kept.bytes = std::filesystem::file_size(db, error);
    // On an error file_size returns the largest possible number, which must not reach size_text.
    if (error) kept.bytes = 0;
    try {
        kept.facts = catalogue_facts(db);
    } catch (...) {
        kept.failure = failure_text(std::current_exception());
    }
    kept.loaded_at = kept.facts && kept.facts->loaded_at ? *kept.facts->loaded_at : file_time(db);
    return kept;
}

}  // namespace

bool is_kept_database_name(std::string_view name)
{
    if (!name.ends_with(DATABASE_ENDING) || name.find(".~") != std::string_view::npos) return false;
    const std::size_t digits_end = name.size() - DATABASE_ENDING.size();
    // Without room for the underscore and the digits, the unsigned subtractions below would wrap.
    // An empty stem is accepted: "_0123456789ab.sqlite" leaves exactly 13 characters here.
    if (digits_end < DIGEST_DIGITS + 1) return false;
    const std::string_view digits = name.substr(digits_end - DIGEST_DIGITS, DIGEST_DIGITS);
    return name[digits_end - DIGEST_DIGITS - 1] == '_' &&
           digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::vector<KeptCatalogue> kept_catalogues(const std::filesystem::path& app_data)
{
    std::vector<KeptCatalogue> kept;
    std::error_code error;
    // With an error_code nothing is thrown for a missing folder, and an error midway ends the walk
    // with the entries found so far.
    for (std::filesystem::directory_iterator entry(app_data, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!is_kept_database_name(path_text(entry->path().filename()))) continue;
        std::error_code kind_error;
        // Skips a folder that bears such a name; the separate error code keeps one bad entry from
        // ending the walk.
        if (!entry->is_regular_file(kind_error)) continue;
        kept.push_back(read_kept(entry->path()));
    }
    // The times are UTC in one fixed form, so their texts sort as the times do.
    std::sort(kept.begin(), kept.end(), [](const KeptCatalogue& a, const KeptCatalogue& b) {
        // Equal times fall back to the path, so the order does not change from one listing to the
        // next.
        return a.loaded_at != b.loaded_at ? a.loaded_at > b.loaded_at : a.db < b.db;
    });
    return kept;
}

std::string size_text(std::uintmax_t bytes)
{
    constexpr std::uintmax_t KB = 1024;
    constexpr std::uintmax_t MB = KB * 1024;
    constexpr std::uintmax_t GB = MB * 1024;
    // 1500 bytes give (1500 + 1023) / 1024 = 2 KB; only an empty file shows 0 KB.
    if (bytes < MB) return std::to_string((bytes + KB - 1) / KB) + " KB";
    const std::uintmax_t unit = bytes < GB ? MB : GB;
    // Half a unit is added to round to the nearest tenth: 147000000 bytes give 1402 tenths, shown
    // as "140,2 MB".
    const std::uintmax_t tenths = (bytes * 10 + unit / 2) / unit;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + (unit == MB ? " MB" : " GB");
}

std::string kept_name(const std::filesystem::path& db, const std::optional<std::string>& source_path)
{
    if (source_path && !source_path->empty()) return path_text(utf8_path(*source_path).filename());
    return path_text(db.filename());
}

std::string local_time_text(std::string_view utc)
{
    // The trailing Z marks the text as UTC; a text without an offset would be read as local time
    // and pass unshifted.
    const QDateTime when = QDateTime::fromString(qt_text(utc), Qt::ISODate);
    if (!when.isValid()) return "—";
    return utf8_text(when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy. HH:mm")));
}

KeptLine kept_line(const KeptCatalogue& kept)
{
    KeptLine line;
    line.loaded = local_time_text(kept.loaded_at);
    line.size = size_text(kept.bytes);
    if (!kept.facts) {
        line.source = path_text(kept.db.filename());
        line.folder = "не може да се прочита";
        line.rows = "—";
        return line;
    }
    const std::optional<std::string>& source = kept.facts->source_path;
    if (source && !source->empty()) {
        const std::filesystem::path path = utf8_path(*source);
        line.source = path_text(path.filename());
        line.folder = path_text(path.parent_path());
    } else {
        line.source = stem_of(kept.db);
        line.folder = "—";
    }
    // A negative count is shown as 0, since the cast would turn it into a huge number.
    line.rows = grouped_number(static_cast<std::uint64_t>(kept.facts->rows < 0 ? 0 : kept.facts->rows));
    return line;
}

void remove_kept_database(const std::filesystem::path& db)
{
    in_context("обрисати радну базу", db, [&] {
        // The database first: should it be held open elsewhere and stay, its journal must stay
        // with it; a journal without its database is nothing.
        std::filesystem::remove(db);
        // A missing journal is no failure: remove then returns false instead of throwing.
        std::filesystem::remove(journal_of(db));
    });
}

}  // namespace ledvora
