#include "db/database_write.hpp"

#include "base/failure_context.hpp"

#include <system_error>

namespace ledvora {

std::int64_t write_database(const std::filesystem::path& db, const std::function<std::int64_t()>& write)
{
    std::error_code error;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(db, error));
    try {
        return write();
    } catch (...) {
        if (!existed) {
            std::filesystem::remove(db, error);
            std::filesystem::path journal = db;
            journal += "-journal";
            std::filesystem::remove(journal, error);
        }
        rethrow_in_context("уписати радну базу", db);
    }
}

}  // namespace ledvora
