/*
 * Runs the register check over the loaded catalogue as a job and routes its findings to a status
 * line, a findings window or a question asked before a book is printed. check_catalogue and
 * check_before_book both start run_check and do the rest in its callback. open_findings wires the
 * window back to show_finding, which selects the finding's line in the table, and to
 * save_findings.
 */
#include "desktop/check_flow.hpp"

#include "base/failure.hpp"
#include "base/unicode.hpp"
#include "desktop/book_findings.hpp"
#include "desktop/jobs/job_progress.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/windows/findings_table_model.hpp"
#include "inventory/inventory_numbers.hpp"

#include <QTableView>

#include <algorithm>

namespace ledvora {

namespace {

constexpr const char* CLEAN_CATALOGUE =
    "Провера није нашла ниједан налаз: сваки примерак има инвентарни број, датум и наслов, бројеви се не понављају, "
    "нумерација нема празнина, а датуми и кодови су они које књига препознаје.";

// `scope` has to be a genitive phrase such as "целе књиге", because it follows "Провера ".
std::string found_status(const std::string& scope, std::size_t count)
{
    if (count == 0) return "Провера " + scope + " није нашла ниједан налаз.";
    return findings_heading(scope, count);
}

// The check of the loaded catalogue (there is one) as a job; `done` gets its findings once the job has ended.
void run_check(const CheckParts& parts, std::function<void(std::vector<Finding>)> done)
{
    auto progress = std::make_shared<JobProgress>("Редови");
    // The job gets its own copies of the check and the path, so it does not read `loaded` while it
    // runs. `progress` is shared between the job, which reports to it, and start_typed_job.
    start_typed_job<std::vector<Finding>>(
        parts.exports.jobs,
        [check = parts.record.operations.check, db = *parts.record.loaded.db, progress] {
            return check(db, progress_reporter(progress));
        },
        std::move(done), progress);
}

void open_findings(const CheckParts& parts, FindingsView view)
{
    FindingsCalls calls;
    // `parts` is captured by value, so the window's calls do not depend on the caller's reference.
    calls.show = [parts](const Finding& finding, const std::filesystem::path& db) {
        run(parts.exports.jobs, [&] { show_finding(parts, finding, db); });
    };
    calls.save = [parts](const std::vector<Finding>& findings) {
        run(parts.exports.jobs, [&] { save_findings(parts.exports, findings); });
    };
    show_findings_window(parts.record.window, parts.findings_window, std::move(view), std::move(calls));
}

}  // namespace

void check_catalogue(const CheckParts& parts)
{
    if (!parts.record.loaded.db) throw Failure(NOTHING_LOADED);
    // The path is copied before the check starts: the findings stay tied to the catalogue that was
    // checked even if `loaded` changes meanwhile, and show_finding compares the two.
    run_check(parts, [parts, db = *parts.record.loaded.db](std::vector<Finding> findings) {
        const std::string scope = "целог каталога";
        finish(parts.exports.jobs, found_status(scope, findings.size()));
        if (findings.empty()) {
            show_information(parts.exports.dialogs, CHECK_TITLE, CLEAN_CATALOGUE);
            return;
        }
        open_findings(parts, {db, scope, std::move(findings)});
    });
}

void check_before_book(const CheckParts& parts, const PrintOptions& options, std::function<void()> print)
{
    if (!parts.record.loaded.db) throw Failure(NOTHING_LOADED);
    run_check(parts, [parts, db = *parts.record.loaded.db, first = options.first, last = options.last,
                      print = std::move(print)](const std::vector<Finding>& findings) {
        // The check covers the whole catalogue and is narrowed only here, so the status and the
        // question count just the book's findings.
        std::vector<Finding> within = findings_in_range(findings, first, last);
        const std::string scope = range_scope(first, last);
        finish(parts.exports.jobs, found_status(scope, within.size()));
        if (within.empty()) {
            print();
            return;
        }
        const std::string message =
            "Провера је у распону књиге нашла " + counted(static_cast<std::int64_t>(within.size()), FINDINGS) + ":\n" +
            findings_per_kind_text(within) +
            ".\n\nКњигу можете штампати и са њима („У реду“) или прво прегледати налазе („" + SHOW_FINDINGS + "“).";
        // Only SHOW_FINDINGS holds the book back; any other returned answer goes on to print().
        if (ask_information(parts.exports.dialogs, BOOK_CHECK_TITLE, message, {SHOW_FINDINGS}) == SHOW_FINDINGS) {
            open_findings(parts, {db, scope, std::move(within)});
            return;
        }
        print();
    });
}

std::optional<std::size_t> shown_position_of(const InventoryTableModel& model, const Finding& finding)
{
    for (std::size_t position = 0; position < model.shown_count(); ++position) {
        // The record id alone does not settle the line: the number must match as well, and a cell
        // can hold several. In a cell that splits into 10 and 11, a finding for 11 matches.
        if (model.shown_record_id(position) != finding.record_id) continue;
        const std::vector<std::string> numbers = split_inventory_numbers(model.shown_cells(position)[BROJ]);
        if (std::find(numbers.begin(), numbers.end(), finding.number) != numbers.end()) return position;
    }
    return std::nullopt;
}

void show_finding(const CheckParts& parts, const Finding& finding, const std::filesystem::path& db)
{
    // Record ids mean something only within the database that was checked, so a finding from
    // another one is refused before the table is searched.
    if (parts.record.loaded.db != db) {
        throw Failure("Ови налази су из провере другог каталога; покрените „Провери податке“ поново.");
    }
    InventoryTable& table = parts.record.table;
    std::optional<std::size_t> position = shown_position_of(*table.model, finding);
    // Without a filter the first search has already gone through every line of the model, so it is
    // repeated only when one was set.
    if (!position && table.model->filtered()) {
        // The find hides the line: every line is shown again, and the status of the find goes.
        clear_find(parts.find, table);
        parts.exports.jobs.view.show_status(parts.exports.jobs.status);
        position = shown_position_of(*table.model, finding);
    }
    if (!position) throw Failure("Ред овог налаза није у табели; покрените „Провери податке“ поново.");
    const QModelIndex index = table.model->index(static_cast<int>(*position), 0);
    table.view->setCurrentIndex(index);
    table.view->selectRow(index.row());
    table.view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // A finding whose number is blank also opens the source record of its line.
    if (strip_white_space(finding.number).empty()) show_row_record(parts.record, *position);
}

}  // namespace ledvora
