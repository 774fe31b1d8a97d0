#include "desktop/windows/record_view.hpp"

#include "db/working_database.hpp"

namespace ledvora {

namespace {

std::string record_heading(const StoredRecord& record)
{
    const std::string id = std::to_string(record.id);
    if (record.source_format == MST_SOURCE_FORMAT) return "Запис MFN " + id + " из MST базе";
    if (record.source_format == ISO_SOURCE_FORMAT) return "Запис бр. " + id + " из ISO фајла";
    return "Запис " + id;
}

}  // namespace

RecordView record_view(const StoredRecord& record)
{
    RecordView view;
    view.heading = record_heading(record);
    view.columns = {"Поље", "Понављање", "Потпоље", "Садржај"};
    for (const StoredField& field : record.fields) {
        const std::string occurrence = std::to_string(field.occurrence);
        for (const FieldPart& part : field_parts(field.decoded)) {
            // A field that begins with a subfield has nothing before it to show.
            if (part.code.empty() && part.value.empty() && field.decoded.starts_with('^')) continue;
            view.lines.push_back(
                {field.tag, occurrence, part.code.empty() ? std::string() : "^" + part.code, part.value});
        }
    }
    if (record.fields.empty()) view.heading += ": нема поља у радној бази.";
    return view;
}

RecordView workbook_row_view(std::int64_t row_number, const InventoryRow& row)
{
    RecordView view;
    // The sheet's first row holds the labels; the stored rows are counted from the one below it,
    // as Excel numbers it.
    view.heading =
        "Редови ове радне базе учитани су из Excel фајла, у коме нема изворних записа. Ово су вредности реда " +
        std::to_string(row_number + 1) + " тог фајла.";
    view.columns = {"Колона", "Вредност"};
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) view.lines.push_back({std::string(LABELS[i]), row[i]});
    return view;
}

}  // namespace ledvora
